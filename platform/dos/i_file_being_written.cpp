// SPDX-License-Identifier: GPL-2.0-or-later
// The file that a DOS create writes: what may stand at the name, how it is replaced, and the lock
// that keeps runs apart.
#include "platform/dos/i_file_being_written.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/atomic_file/i_kept_attributes.h"
#include "platform/atomic_file/i_new_file.h"
#include "platform/atomic_file/i_replaceable_name.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/i_dos_attributes.h"
#include "platform/host_files/i_file_policy.h"
#include "platform/host_files/i_run_lock.h"
#include "platform/run_time_error/error_mapping.h"

namespace platform {

namespace {

using platform::run_time_error_number::ACCESS_DENIED;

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

// A pipe of the running user's, written where it stands.
class PipeBeingWritten final : public FileBeingWritten {
 public:
  PipeBeingWritten(UniqueFd fd, RunLock lock) : fd_(std::move(fd)), lock_(std::move(lock)) {}
  int Descriptor() const override { return fd_.Get(); }
  void Finish() override {
    if (::close(fd_.Release()) != 0 && errno != EINTR) throw FileFailure(errno);
  }

 private:
  UniqueFd fd_;
  RunLock lock_;
};

// A new file beside the name, put under it by Finish.
class ReplacementBeingWritten final : public FileBeingWritten {
 public:
  ReplacementBeingWritten(Directory folder, const std::string& name, RunLock lock)
      : folder_(std::move(folder)), name_(name), lock_(std::move(lock)) {}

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
    auto file = NewFile::Create(folder_, name_,
                                {.mode = mode, .kind = NewFileKind::Named, .shownPath = {}});
    if (!file) {
      RunTimeError error = errno != 0 ? FileFailure(errno) : RunTimeError(ACCESS_DENIED);
      error.cause = "cannot have a new file made beside it";
      throw error;
    }
    file_.emplace(std::move(*file));
  }

  int Descriptor() const override { return file_->Descriptor(); }

  void Finish() override {
    if (old_) {
      const Status kept = KeepOwnerAndPermissions(old_.Get(), oldStatus_, file_->Descriptor(),
                                                  folder_.PathOf(name_));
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
  Directory folder_;  // outlives the new file, which refers to it
  std::string name_;
  UniqueFd old_;
  struct stat oldStatus_ {};
  std::optional<NewFile> file_;
  RunLock lock_;
};

std::unique_ptr<FileBeingWritten> ReplaceEntry(const HostEntry& entry, RunLock lock) {
  UniqueFd old = OpenReached(entry, O_WRONLY);  // the system's own check of write permission
  RequireWritable(old.Get(), entry.status);
  auto replacement = std::make_unique<ReplacementBeingWritten>(ReadableFolder(entry.directory),
                                                               entry.name, std::move(lock));
  replacement->Replacing(std::move(old), entry.status);
  replacement->Start(0600);  // the old file's permissions follow once it is written
  return replacement;
}

}  // namespace

std::unique_ptr<FileBeingWritten> OpenForWriting(const HostDirectory& directory,
                                                 const std::string& dosName) {
  struct stat folder {};
  if (fstat(directory.handle.Get(), &folder) != 0) throw DirectoryFailure(errno);
  RunLock lock = RunLock::Take(folder);
  const std::optional<std::string> name = FindEntry(directory, dosName);
  if (!name) {
    auto created = std::make_unique<ReplacementBeingWritten>(ReadableFolder(directory), dosName,
                                                             std::move(lock));
    created->Start(0666);
    return created;
  }
  const std::optional<HostEntry> entry = ReachEntry(directory, *name);
  if (!entry) throw FileFailure(ENOENT);  // a link that leads nowhere
  RequireSafeToWrite(entry->status);
  if (S_ISREG(entry->status.st_mode)) return ReplaceEntry(*entry, std::move(lock));
  // A directory fails to open for writing (75); a pipe without a reader fails at once (71).
  return std::make_unique<PipeBeingWritten>(OpenReached(*entry, O_WRONLY), std::move(lock));
}

}  // namespace platform
