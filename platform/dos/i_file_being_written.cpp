// SPDX-License-Identifier: GPL-2.0-or-later
// The file that a DOS create writes: what may stand at the name, how it is replaced (or, for the
// file's own user where a new file would lose what it had, written in place), and the lock that
// keeps runs apart.
#include "platform/dos/i_file_being_written.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/atomic_file/i_kept_attributes.h"
#include "platform/atomic_file/i_new_file.h"
#include "platform/atomic_file/i_replaceable_name.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/i_dos_attributes.h"
#include "platform/host_files/i_file_policy.h"
#include "platform/host_files/i_run_lock.h"
#include "platform/io/i_posix_io.h"
#include "platform/run_time_error/error_mapping.h"

namespace platform {

namespace {

using platform::run_time_error_number::ACCESS_DENIED;

// How often the name is reached again when another run (one of another user, which takes
// another lock) replaced the file between its check and its opening.
constexpr int REPLACED_TRIES = 100;

// How many bytes a new file gathers before they are written.
constexpr std::size_t GATHERED_BYTES = 64 * 1024;

// A regular file that is read-only (no write permission bit at all, or the DOS read-only bit)
// is refused with 75, also for root.
void RequireWritable(int fd, const struct stat& status) {
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || HasDosReadOnlyBit(fd)) {
    throw RunTimeError(ACCESS_DENIED, "is read-only");
  }
}

// A readable handle on a folder that was reached as O_PATH, for listing and flags; the O_PATH one
// itself where the running user may only search and write the folder (what a killed run left
// there then stays, as the folder cannot be listed).
Directory ReadableFolder(const HostDirectory& folder) {
  UniqueFd fd(openat(folder.handle.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd && errno == EACCES) fd = UniqueFd(fcntl(folder.handle.Get(), F_DUPFD_CLOEXEC, 0));
  if (!fd) throw DirectoryFailure(errno);
  return Directory::Adopt(std::move(fd), folder.path);
}

// What every kind writes through: the runs' lock, and what the run's report is to say of it.
class LockedFile : public FileBeingWritten {
 public:
  explicit LockedFile(RunLock lock) : lock_(std::move(lock)) {
    if (!lock_.Held()) notes_.push_back(HostTextAsCp437(lock_.WhyUnlocked()));
  }
  std::vector<std::string> Notes() const override { return notes_; }

 protected:
  void Note(const std::string& hostText) { notes_.push_back(HostTextAsCp437(hostText)); }

 private:
  RunLock lock_;
  std::vector<std::string> notes_;
};

// A pipe of the running user's, or the running user's own file where a new one would lose what
// it has, written where it stands.
class WrittenInPlace final : public LockedFile {
 public:
  WrittenInPlace(UniqueFd fd, RunLock lock) : LockedFile(std::move(lock)), fd_(std::move(fd)) {}
  // A regular file is cut to length zero first; `why` it is written in place goes into the
  // report.
  void CutForWriting(const std::string& path, const std::string& why) {
    if (::ftruncate(fd_.Get(), 0) != 0) throw FileFailure(errno);
    Note(path + " was written in place, as " + why + "; a run that fails leaves it partly written");
    regular_ = true;
  }
  int Descriptor() const override { return fd_.Get(); }
  bool Write(std::string_view bytes, int stallMilliseconds) override {
    return WriteAll(fd_.Get(), bytes, stallMilliseconds);
  }
  void Finish() override {
    if (regular_ && ::fsync(fd_.Get()) != 0 && errno != EINVAL) throw FileFailure(errno);
    if (::close(fd_.Release()) != 0 && errno != EINTR) throw FileFailure(errno);
  }

 private:
  UniqueFd fd_;
  bool regular_ = false;
};

// A new file beside the name, put under it by Finish.
class ReplacementBeingWritten final : public LockedFile {
 public:
  ReplacementBeingWritten(Directory folder, const std::string& name, RunLock lock)
      : LockedFile(std::move(lock)), folder_(std::move(folder)), name_(name) {}

  // The file now at the name, whose owner, permissions and attributes the new one takes.
  void Replacing(UniqueFd old, const struct stat& status) {
    old_ = std::move(old);
    oldStatus_ = status;
  }

  // Removes what killed runs left, then makes the new file; 75 when the name cannot be replaced.
  void Start(mode_t mode) {
    RemoveLeftoverNewFiles(folder_, name_);
    const std::string shown = folder_.PathOf(name_);
    if (const Status can =
            CheckReplaceableName(folder_.Descriptor(), name_, NewFileNaming::Named, shown);
        !can) {
      const std::string prefix = "cannot put a new file at " + shown + ": ";
      const std::string why =
          can.Why().starts_with(prefix) ? can.Why().substr(prefix.size()) : can.Why();
      throw RunTimeError(ACCESS_DENIED, "cannot be replaced: " + HostTextAsCp437(why));
    }
    errno = 0;
    auto file = NewFile::Create(
        folder_, name_,
        {.mode = mode, .kind = NewFileKind::Named, .shownPath = {}, .nameChecked = true});
    if (!file) {
      RunTimeError error = errno != 0 ? FileFailure(errno) : RunTimeError(ACCESS_DENIED);
      error.cause = "cannot have a new file made beside it";
      throw error;
    }
    file_.emplace(std::move(*file));
  }

  int Descriptor() const override { return file_->Descriptor(); }

  bool Write(std::string_view bytes, int /*stallMilliseconds*/) override {
    gathered_.append(bytes);
    return gathered_.size() < GATHERED_BYTES || WriteGathered();
  }

  void Finish() override {
    if (!WriteGathered()) {
      const int error = errno;
      file_.reset();
      throw FileFailure(error);
    }
    if (old_) {
      const Status kept = KeepOwnerAndPermissions(old_.Get(), oldStatus_, file_->Descriptor(),
                                                  folder_.PathOf(name_), SpecialBits::Never);
      if (!kept) {
        const int error = errno;
        file_.reset();
        RunTimeError failure = FileFailure(error);
        failure.cause = "cannot keep its permissions and attributes";
        throw failure;
      }
    }
    const Status committed = file_->Commit(NewFile::Flush::ToDisk);
    const int error = errno;
    file_.reset();
    if (!committed) throw FileFailure(error);
  }

 private:
  bool WriteGathered() {
    const bool written = WriteAll(file_->Descriptor(), gathered_);
    gathered_.clear();
    return written;
  }

  Directory folder_;  // outlives the new file, which refers to it
  std::string name_;
  UniqueFd old_;
  struct stat oldStatus_ {};
  std::optional<NewFile> file_;
  std::string gathered_;  // taken, not yet written
};

bool InOneOfOwnGroups(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  return false;
}

// Why a new file would lose what the running user's own file at the name has (its other names,
// its group) or cannot be made (a folder that the user may not write); empty when it would not.
// Root's runs, and runs on another user's file, replace it or refuse as ever.
std::string WhyWrittenInPlace(const HostEntry& entry) {
  const struct stat& status = entry.status;
  if (geteuid() == 0 || status.st_uid != geteuid()) return {};
  if (status.st_nlink > 1)
    return "it has " + std::to_string(status.st_nlink) + " names, which a new file would part";
  if (!InOneOfOwnGroups(status.st_gid))
    return "its group " + std::to_string(status.st_gid) +
           " is none of the running user's, so a new file could not keep it";
  if (faccessat(entry.directory.handle.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES)
    return "the running user may not write its folder";
  return {};
}

// The running user's regular file at the name, replaced or written in place; none when another
// run replaced it between its check and its opening.
std::unique_ptr<FileBeingWritten> ReplaceEntry(const HostEntry& entry, RunLock& lock) {
  UniqueFd old = TryOpenReached(entry, O_WRONLY);  // the system's own check of write permission
  if (!old) return nullptr;
  RequireWritable(old.Get(), entry.status);
  if (const std::string why = WhyWrittenInPlace(entry); !why.empty()) {
    auto inPlace = std::make_unique<WrittenInPlace>(std::move(old), std::move(lock));
    inPlace->CutForWriting(entry.path, why);
    return inPlace;
  }
  auto replacement = std::make_unique<ReplacementBeingWritten>(ReadableFolder(entry.directory),
                                                               entry.name, std::move(lock));
  replacement->Replacing(std::move(old), entry.status);
  replacement->Start(0600);  // the old file's permissions follow once it is written
  return replacement;
}

// What stands at the name now, checked and opened; none when another run replaced it meanwhile.
std::unique_ptr<FileBeingWritten> OpenWhatStands(const HostDirectory& directory,
                                                 const std::string& dosName, RunLock& lock) {
  std::optional<FoundEntry> found = FindEntry(directory, dosName);
  if (!found) {
    auto created = std::make_unique<ReplacementBeingWritten>(ReadableFolder(directory), dosName,
                                                             std::move(lock));
    created->Start(0666);
    return created;
  }
  const std::string name = found->name;
  const std::optional<HostEntry> entry = ReachEntry(directory, std::move(*found));
  if (!entry) {
    if (!EntryExists(directory, name)) return nullptr;  // replaced, or removed, meanwhile
    throw FileFailure(ENOENT);                          // a link that leads nowhere
  }
  RequireSafeToWrite(entry->status);
  if (S_ISREG(entry->status.st_mode)) return ReplaceEntry(*entry, lock);
  // A directory fails to open for writing (75); a pipe without a reader fails at once (71).
  return std::make_unique<WrittenInPlace>(OpenReached(*entry, O_WRONLY), std::move(lock));
}

}  // namespace

std::unique_ptr<FileBeingWritten> OpenForWriting(const HostDirectory& directory,
                                                 const std::string& dosName,
                                                 const std::string& program) {
  struct stat folder {};
  if (fstat(directory.handle.Get(), &folder) != 0) throw DirectoryFailure(errno);
  RunLock lock = RunLock::Take(folder, program);
  for (int attempt = 0; attempt < REPLACED_TRIES; ++attempt) {
    if (auto file = OpenWhatStands(directory, dosName, lock)) return file;
  }
  throw RunTimeError(ACCESS_DENIED,
                     "was replaced by another run, again and again, while it was "
                     "being opened");
}

}  // namespace platform
