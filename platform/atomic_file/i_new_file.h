// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// New files that appear under their final name only when whole and are never written through a
// link: the content goes into a new file in the final name's directory, which takes the final
// name once it is whole, so the name never shows a partial file, and a symbolic link planted
// there is replaced, never followed.
//
// The new file has no name at all (O_TMPFILE) where the file system allows and the caller does
// not ask for a named one: then nothing is left behind, even by SIGKILL. Otherwise it is created
// with O_EXCL and O_NOFOLLOW as ".NAME.new-XXXXXX" and locked (flock) while it is written; it is
// removed on every failure, when its NewFile goes without Commit, and when a stop signal ends the
// program at once (platform/process/i_stop_signals.h). One that a SIGKILL left behind is unlocked,
// so RemoveLeftoverNewFiles can recognise and remove it; one that cannot be removed is named in
// the failure. What would refuse the final rename (platform/atomic_file/i_replaceable_name.h) is
// checked before a new file is made.

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/io/i_unique_fd.h"
#include "platform/process/i_stop_signals.h"
#include "platform/result.h"

namespace platform {

// An open directory: names inside it are resolved against this handle, never its path again.
class Directory {
 public:
  // Follows a link at `path` itself: the directory is the caller's choice.
  static Result<Directory> Open(const std::string& path);
  // A directory that the caller reached and opened itself (O_RDONLY), `path` as failures show it.
  static Directory Adopt(UniqueFd fd, std::string path) {
    return Directory(std::move(fd), std::move(path));
  }

  int Descriptor() const { return fd_.Get(); }
  // `name` inside the directory, as failures show it.
  std::string PathOf(std::string_view name) const;

 private:
  Directory(UniqueFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  UniqueFd fd_;
  std::string path_;
};

enum class NewFileKind {
  Unnamed,  // no name until Commit, where the file system and /proc allow; else Named
  Named,    // always under a temporary name, where a writer that is held up can be seen
};

struct NewFileOptions {
  mode_t mode = 0666;  // the final permissions, less the umask
  NewFileKind kind = NewFileKind::Unnamed;
  std::string shownPath;  // the final file as failures name it; empty: its own path
  // The caller has just run CheckReplaceableName on the final name for a named new file, which is
  // then not run again.
  bool nameChecked = false;
};

class NewFile {
 public:
  enum class Flush {
    ToDisk,  // the content reaches the disk before the file takes its name, and the name after
    None,    // the file takes its name at once (for many small files that can be made again)
  };

  // A new file for `path`, in the directory its path names (followed as usual; only the final
  // name is never followed).
  static Result<NewFile> Create(const std::string& path, const NewFileOptions& options = {});
  // The same for `name` in `directory`, which must outlive the NewFile: a directory that
  // receives many files is opened once.
  static Result<NewFile> Create(const Directory& directory, const std::string& name,
                                const NewFileOptions& options = {});
  // The same for `name` in a directory that the caller reached and opened (O_RDONLY) and the
  // NewFile keeps; `path` names the final file in failures.
  static Result<NewFile> Create(UniqueFd directory, const std::string& name,
                                const std::string& path, const NewFileOptions& options = {});

  NewFile(NewFile&& other) noexcept = default;
  NewFile& operator=(NewFile&&) = delete;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // Without Commit, the new file is removed and the final name left as it was.
  ~NewFile() { Ignore(Discard()); }

  // The new file, open for reading, writing and seeking: for write(2), fchmod(2), or an
  // encoder's output that it reads back (the MP4 muxer moves its index to the front).
  int Descriptor() const { return file_.Get(); }

  Status Write(std::span<const std::uint8_t> bytes);
  // Puts the file under its final name, replacing what stands there. On failure the new file is
  // removed and the final name left as it was, with errno telling why. Either way the NewFile is
  // finished.
  Status Commit(Flush flush = Flush::ToDisk);
  // Removes the new file now, leaving the final name as it was; `why` the new file is given up,
  // and the temporary name that stays if it cannot be removed. The NewFile is finished.
  Failure Abandon(const std::string& why);

 private:
  NewFile(int directory, UniqueFd file, std::string name, std::string ownPath,
          std::string shownPath);
  static Result<NewFile> CreateIn(int directory, const std::string& name,
                                  const std::string& ownPath, const NewFileOptions& options);
  static Result<NewFile> CreateNamed(int directory, const std::string& name,
                                     const std::string& ownPath, const std::string& shownPath,
                                     mode_t mode);
  Status TakeFinalName();
  bool LinkUnnamed();
  Failure DiscardBecause(const std::string& what);
  // Empty, or the note that names the temporary name left behind.
  std::string Discard();

  UniqueFd ownDirectory_;  // when the NewFile opened the directory itself
  int directory_;
  UniqueFd file_;
  std::string name_;
  std::string ownPath_;    // the final name in the directory it lies in
  std::string shownPath_;  // the final name as failures show it
  std::string temporary_;  // the temporary name, while one stands in the directory
  RemovalOnStop removal_;  // of the temporary name
};

// The whole of `bytes` as the new file `name` in `directory`.
Status WriteNewFile(const Directory& directory, const std::string& name,
                    std::span<const std::uint8_t> bytes, NewFile::Flush flush);

// Removes the temporary files of `name` in `directory` that no NewFile is writing any more (a
// killed writer's): regular files named as NewFile names them, which nobody holds locked.
void RemoveLeftoverNewFiles(const Directory& directory, const std::string& name);

}  // namespace platform
