#pragma once
// Writing a new file under a final name without ever following a link there: the content goes
// into a temporary file beside the final name, which takes that name only when it is whole, so
// the final name never shows a partial file, and a symbolic link planted at it is replaced,
// never followed.
//
// The temporary file is created with O_EXCL and O_NOFOLLOW in the final name's directory, as
// ".NAME.new-XXXXXX", and stays locked (flock) while it is written. It is removed on every
// failure, when its NewFile goes without Commit, and, once RemoveNewFilesOnSignals has been
// called, when SIGINT, SIGTERM or SIGHUP end the program. One that a SIGKILL left behind is
// unlocked, so RemoveLeftoverNewFiles can recognise and remove it.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/io/i_unique_fd.h"
#include "platform/result.h"

namespace platform {

class NewFile {
 public:
  // A new file for `path`, in the directory its path names (followed as usual; only the final
  // name is never followed). `mode` is the final permissions, less the umask.
  static Result<NewFile> Create(const std::string& path, mode_t mode = 0666);
  // The same for `name` in the open `directory` (borrowed: the new file keeps its own copy of the
  // descriptor); `shownPath` names the final file in failures.
  static Result<NewFile> CreateIn(int directory, const std::string& name,
                                  const std::string& shownPath, mode_t mode);

  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&&) = delete;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // Without Commit, the temporary file is removed and the final name left as it was.
  ~NewFile();

  // The temporary file, open for writing: for write(2), for fchmod(2), or for an encoder's
  // output (through a dup of it).
  int Descriptor() const { return file_.Get(); }
  // The final name's directory.
  int Directory() const { return directory_.Get(); }

  Status Write(std::span<const std::uint8_t> bytes);
  // Flushes the file to disk and renames it over the final name. On failure the temporary file
  // is removed and the final name left as it was. Either way the NewFile is finished.
  Status Commit();

 private:
  NewFile(UniqueFd directory, UniqueFd file, std::string name, std::string temporary,
          std::string shownPath, int pendingSlot);
  // Removes the temporary file and gives up its descriptors.
  void Discard();
  Failure DiscardBecause(const std::string& what);
  void Finish();

  UniqueFd directory_, file_;
  std::string name_, temporary_, shownPath_;
  int pendingSlot_ = -1;
};

// The whole of `bytes` as a new file at `path`.
Status WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    mode_t mode = 0666);
// A new file at `path` that `write` fills through its descriptor; it stays unpublished when
// `write` fails.
Status WriteNewFile(const std::string& path, const std::function<Status(int fd)>& write,
                    mode_t mode = 0666);

// Removes the temporary files of `name` in `directory` that no NewFile is writing any more (a
// killed writer's): regular files named as NewFile names them, which nobody holds locked.
void RemoveLeftoverNewFiles(int directory, const std::string& name);

// Process-wide, once at start-up: SIGINT, SIGTERM and SIGHUP first remove the temporary files of
// every unfinished NewFile, then end the program as they would have. A signal that the program
// was started with ignored (nohup, a background job) stays ignored.
void RemoveNewFilesOnSignals();

}  // namespace platform
