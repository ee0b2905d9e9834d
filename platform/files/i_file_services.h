#pragma once
// promoscreen's file services on Linux, and the file handling of its tools.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/read_whole_file.h"
#include "platform/files/file_services.h"
#include "platform/result.h"

namespace platform {

// The own executable is /proc/self/exe; files are read with plain POSIX calls, and a handle is
// the file descriptor. What was lent stays mapped until its handle is closed.
class LinuxIntroFiles final : public IntroFiles {
 public:
  LinuxIntroFiles() = default;
  LinuxIntroFiles(const LinuxIntroFiles&) = delete;
  LinuxIntroFiles& operator=(const LinuxIntroFiles&) = delete;
  ~LinuxIntroFiles() override;  // gives back what is still lent
  std::string OwnExecutablePath() override;
  // Never waits for a FIFO's writer or a device.
  Result<int> Open(const std::string& path) override;
  Status Seek(int handle, std::uint64_t offset) override;
  Result<std::size_t> Read(int handle, std::span<std::uint8_t> buffer) override;
  void Close(int handle) override;
  std::uint64_t SizeHint(int handle) override;  // a regular file's size
  // Maps the file read-only.
  std::optional<std::span<const std::uint8_t>> Lend(int handle, std::size_t maxBytes) override;

 private:
  std::map<int, std::span<const std::uint8_t>> lent_;
};

// The directory that holds the running program.
std::string OwnExecutableDirectory();

// What a file to be read may be: anything that can be read (a pipe, a device), or only a
// regular file.
enum class FileKind { Any, Regular };

// The whole content of a file, at most limit.maxBytes. A pipe that gives nothing at all (a FIFO
// without a writer) is refused too, rather than taken for an empty file.
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, const ReadLimit& limit,
                                                FileKind kind);

// What a replacement makes of a file's current content: the new content, or why there is none.
using ContentChange =
    std::function<Result<std::vector<std::uint8_t>>(std::span<const std::uint8_t> current)>;

// Replaces the content of the existing regular file at `path` by what `change` makes of it. A
// symbolic link at `path` is resolved once and the file it names is replaced; the link stays.
// The file is read (at most limit.maxBytes), the new content written to a new file beside it
// with the same permissions (and owner, when run as root), flushed to disk and renamed over it,
// only if the name still holds the file that was read. So it is the old or the new file at any
// moment; on failure the old one is left as it was and no temporary file remains.
Status ReplaceFileContents(const std::string& path, const ReadLimit& limit,
                           const ContentChange& change);

Status RemoveFile(const std::string& path);

// Creates the directory and its parents when missing.
Status MakeDirectories(const std::string& path);

// Writes all of `text` on standard output.
Status WriteStandardOutput(std::string_view text);
// Writes the program's whole standard output and closes it, so that a failure the system
// reports only at the close is not missed either.
Status WriteStandardOutputAndClose(std::string_view text);
// Nothing can be reported when standard error fails.
void WriteStandardError(std::string_view text);

}  // namespace platform
