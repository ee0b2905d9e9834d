#pragma once
// Files that appear under their final name only when whole, never written through a link: the
// file is made new in the directory of its final name, with no name at all (O_TMPFILE) where the
// file system allows, else under a hidden temporary name, and put in place once whole, by a link
// to the final name or a rename over what stands there (a symbolic link included, not followed).
// An unnamed file leaves nothing behind, even when the program is killed.
//
// The renderer's local form; the tools' helper for replacing a file does the same job.

#include <cstdint>
#include <span>
#include <string>

#include "platform/result.h"

namespace platform {

// An open directory; names inside it are resolved against this handle, not its path again.
class Directory {
 public:
  // Follows a link at `path` itself: the directory is the caller's choice.
  static Result<Directory> Open(const std::string& path);
  Directory(Directory&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    other.fd_ = -1;
  }
  Directory& operator=(Directory&&) = delete;
  Directory(const Directory&) = delete;
  ~Directory();

  int Descriptor() const { return fd_; }
  const std::string& Path() const { return path_; }

 private:
  Directory(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

class NewFileBeside {
 public:
  enum class Kind {
    Unnamed,  // O_TMPFILE, when the file system and /proc allow; else Named
    Named,    // a hidden temporary name, removed unless committed
  };
  // Creates the new file for `name` inside `directory`, mode 0666 less the umask.
  static Result<NewFileBeside> Create(const Directory& directory, const std::string& name,
                                      Kind kind = Kind::Unnamed);
  NewFileBeside(NewFileBeside&& other) noexcept;
  NewFileBeside& operator=(NewFileBeside&&) = delete;
  NewFileBeside(const NewFileBeside&) = delete;
  ~NewFileBeside();  // removes the temporary file unless it was committed

  int Descriptor() const { return fd_; }
  // Forces the content to the disk (before Commit, for a file worth the wait).
  Status Flush();
  // Closes the file and renames it to its final name.
  Status Commit();

 private:
  NewFileBeside(int directoryFd, std::string directoryPath, std::string name, std::string temp,
                int fd);
  Failure Fault(const std::string& what) const;
  Status LinkUnnamed();

  int directoryFd_;
  std::string directoryPath_;
  std::string name_;
  std::string temp_;  // the temporary name, while one stands in the directory
  int fd_;
  bool unnamed_ = false;  // made with O_TMPFILE
};

// The whole of `bytes` as the new content of `name` in `directory`, by NewFileBeside.
Status WriteFileBeside(const Directory& directory, const std::string& name,
                       std::span<const std::uint8_t> bytes);

}  // namespace platform
