// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The lock that keeps kalendix's runs on one bulletin folder apart, in a place that only the
// running user can reach: for root /run/kalendix, for another user $XDG_RUNTIME_DIR/kalendix or
// else /run/lock/kalendix-UID, each a folder of that user's alone (mode 700). Its lock file is
// named after the bulletin folder's device and inode, so the name cannot be steered to another
// folder's lock, and no other user can open it, let alone hold it.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/io/i_unique_fd.h"

namespace platform {

class RunLock {
 public:
  // Waits, a bounded time (five seconds), until this run alone holds the lock of the folder
  // whose status is `folder`; RunTimeError 70 when another run keeps it. Where the running user
  // has no such private folder, no lock is taken: the bulletin, replaced whole, still stays
  // whole.
  static RunLock Take(const struct stat& folder);

  RunLock(RunLock&&) noexcept = default;
  RunLock& operator=(RunLock&&) noexcept = default;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  // Removes the lock file, then lets the lock go.
  ~RunLock();

 private:
  RunLock() = default;
  UniqueFd folder_;
  UniqueFd file_;
  std::string name_;
};

// The path of the lock file for the folder whose status is `folder`; none where the running
// user has no private folder for it.
std::optional<std::string> RunLockPath(const struct stat& folder);

}  // namespace platform
