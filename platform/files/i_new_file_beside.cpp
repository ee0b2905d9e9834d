// New files as O_TMPFILE linked in through /proc/self/fd, or created with O_EXCL | O_NOFOLLOW
// under a random hidden name; renamed with renameat(2) against the directory's own handle.
#include "platform/files/i_new_file_beside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>

#include "platform/io/i_posix_io.h"

namespace platform {
namespace {

// Builds a file out of sight and gives it its final name only in Commit. Create makes an unnamed
// file when asked to and able, otherwise a hidden one with a random name; the caller fills it
// through Descriptor, and Commit links or renames it into place. Two fields carry the state: fd_
// is -1 once closed or moved from, and a non-empty temp_ is a name the destructor still has to
// unlink. The directory descriptor is borrowed, so the Directory must outlive the new file.
constexpr int CREATE_TRIES = 100;

std::string Describe(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

std::string Joined(const std::string& directory, const std::string& name) {
  return directory == "." ? name : directory + "/" + name;
}

std::string RandomSuffix() {
  static constexpr std::string_view LETTERS =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Seeded once per thread, so threads share no generator and need no lock.
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix(8, 'x');
  for (char& c : suffix) c = LETTERS[random() % LETTERS.size()];
  return suffix;
}

// The path that names an open file for linkat(2), which needs /proc.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool ProcIsThere() {
  // Checked once per process; without /proc an unnamed file could not be linked in later, so
  // Create does not make one.
  static const bool there = access("/proc/self/fd", X_OK) == 0;
  return there;
}

}  // namespace

Result<Directory> Directory::Open(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{Describe(path, errno)};
  return Directory(fd, path);
}

Directory::~Directory() {
  if (fd_ >= 0) close(fd_);
}

NewFileBeside::NewFileBeside(int directoryFd, std::string directoryPath, std::string name,
                             std::string temp, int fd)
    : directoryFd_(directoryFd),
      directoryPath_(std::move(directoryPath)),
      name_(std::move(name)),
      temp_(std::move(temp)),
      fd_(fd) {}

NewFileBeside::NewFileBeside(NewFileBeside&& other) noexcept
    : directoryFd_(other.directoryFd_),
      directoryPath_(std::move(other.directoryPath_)),
      name_(std::move(other.name_)),
      temp_(std::move(other.temp_)),
      fd_(other.fd_),
      unnamed_(other.unnamed_) {
  // The source gives up both the descriptor and the name, so its destructor neither closes nor
  // unlinks what now belongs here.
  other.fd_ = -1;
  other.temp_.clear();
}

Result<NewFileBeside> NewFileBeside::Create(const Directory& directory, const std::string& name,
                                            Kind kind) {
  if (kind == Kind::Unnamed && ProcIsThere()) {
    const int fd = openat(directory.Descriptor(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      NewFileBeside file(directory.Descriptor(), directory.Path(), name, "", fd);
      file.unnamed_ = true;
      return file;
    }
    // EOPNOTSUPP, EISDIR or EINVAL: this file system makes no unnamed files.
  }
  for (int tries = 0; tries < CREATE_TRIES; ++tries) {
    // For "out.png" this is ".out.png." followed by eight random characters.
    std::string temp = "." + name + "." + RandomSuffix();
    const int fd = openat(directory.Descriptor(), temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
      return NewFileBeside(directory.Descriptor(), directory.Path(), name, std::move(temp), fd);
    // Only a taken name is worth another try; other errors end the attempt at once.
    if (errno != EEXIST) return Failure{Describe(Joined(directory.Path(), temp), errno)};
  }
  return Failure{Joined(directory.Path(), name) + ": no free temporary name beside it"};
}

// After a successful Commit there is nothing left to do here. An unnamed file that was never
// linked vanishes when its descriptor closes.
NewFileBeside::~NewFileBeside() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlinkat(directoryFd_, temp_.c_str(), 0);
}

// Reads errno, so it must directly follow the call that failed.
Failure NewFileBeside::Fault(const std::string& what) const {
  return Failure{Describe(Joined(directoryPath_, what), errno)};
}

// Commit does not flush, so a caller that needs the content on disk calls this first, while the
// descriptor is still open.
Status NewFileBeside::Flush() {
  if (fsync(fd_) != 0) return Fault(temp_.empty() ? name_ : temp_);
  return Done{};
}

// Gives the unnamed file its final name; when something stands there, a temporary name first,
// for the rename over it.
Status NewFileBeside::LinkUnnamed() {
  const std::string proc = ProcPath(fd_);
  // The /proc entry is a symbolic link, hence AT_SYMLINK_FOLLOW. linkat never replaces an existing
  // name, so EEXIST leads to the temporary name below.
  if (linkat(AT_FDCWD, proc.c_str(), directoryFd_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return Done{};
  if (errno != EEXIST) return Fault(name_);
  for (int tries = 0; tries < CREATE_TRIES; ++tries) {
    std::string temp = "." + name_ + "." + RandomSuffix();
    if (linkat(AT_FDCWD, proc.c_str(), directoryFd_, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      // A set temp_ tells Commit that a rename is still due, and lets the destructor remove the
      // name if that fails.
      temp_ = std::move(temp);
      return Done{};
    }
    if (errno != EEXIST) return Fault(temp);
  }
  return Failure{Joined(directoryPath_, name_) + ": no free temporary name beside it"};
}

Status NewFileBeside::Commit() {
  if (unnamed_) {
    // Must come before the close, because the /proc path exists only while the descriptor is open.
    if (Status linked = LinkUnnamed(); !linked) return linked;
    if (temp_.empty()) {  // linked under the final name already
      const int fd = std::exchange(fd_, -1);
      if (close(fd) != 0) return Fault(name_);
      return Done{};
    }
  }
  // Taken out of fd_ first, so that the destructor cannot close the same number again, even if
  // this close fails.
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) return Fault(temp_);
  if (renameat(directoryFd_, temp_.c_str(), directoryFd_, name_.c_str()) != 0) return Fault(name_);
  // The temporary name is gone after the rename, so the destructor must not try to unlink it.
  temp_.clear();
  return Done{};
}

Status WriteFileBeside(const Directory& directory, const std::string& name,
                       std::span<const std::uint8_t> bytes) {
  auto file = NewFileBeside::Create(directory, name);
  if (!file) return Failure{file.Why()};
  // On a failed write, leaving the function destroys the NewFileBeside, which discards the partial
  // file; the final name is untouched.
  if (!writeAll(file->Descriptor(), {reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
    return Failure{Describe(Joined(directory.Path(), name), errno)};
  return file->Commit();
}

}  // namespace platform
