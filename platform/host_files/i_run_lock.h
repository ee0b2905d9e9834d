// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The lock that keeps a program's runs on one folder apart, in a place that only the running user
// can make: the unit's runtime folder ($RUNTIME_DIRECTORY, systemd's RuntimeDirectory=), else for
// root /run/PROGRAM, for another user $XDG_RUNTIME_DIR/PROGRAM, else ~/.PROGRAM in the user's
// home; the first that is a folder of that user's that no one else may write (the ones made here
// mode 700), and that takes the lock file (a sandbox may keep one read-only). Its lock file
// is named after the locked folder's device and inode, so the name cannot be steered to another
// folder's lock, and no other user can open it, let alone hold it. Runs of different users take
// different locks: what they write must stand such a meeting on its own.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/io/i_unique_fd.h"

namespace platform {

class RunLock {
 public:
  // Waits, a bounded time (five seconds), until this run alone holds the lock of the folder
  // whose status is `folder`; RunTimeError 70 when another run keeps it. `program` names the
  // lock's folder. Where the running user has no such place, no lock is taken (Held() is false
  // and WhyUnlocked() says why): the bulletin, replaced whole, still stays whole.
  static RunLock Take(const struct stat& folder, const std::string& program);

  RunLock(RunLock&&) noexcept = default;
  RunLock& operator=(RunLock&&) noexcept = default;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  // Removes the lock file, then lets the lock go.
  ~RunLock();

  bool Held() const { return file_.Get() >= 0; }
  // Why no lock was taken, for the run's report; empty when one was.
  const std::string& WhyUnlocked() const { return whyUnlocked_; }

 private:
  RunLock() = default;
  UniqueFd folder_;
  UniqueFd file_;
  std::string name_;
  std::string whyUnlocked_;
};

// The path of the lock file of `program` for the folder whose status is `folder`; none where the
// running user has no private place for it.
std::optional<std::string> RunLockPath(const struct stat& folder, const std::string& program);

}  // namespace platform
