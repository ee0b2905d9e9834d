// SPDX-License-Identifier: GPL-2.0-or-later
// The file system in user space of a descriptor, told from the mount table while mounts come
// and go: in a mount namespace of a child process, with a FUSE mount that no program serves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/host_files/i_user_file_systems.h"

namespace platform {
namespace {

enum Outcome : int {
  SEEN = 0,
  NO_NAMESPACE = 77,
  NEW_MOUNT_MISSED = 10,
  OLD_MOUNT_KEPT,
  SET_UP_FAILED,
};

std::optional<UserFileSystem> UserFileSystemAt(const std::string& path) {
  const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return UserFileSystem{"unopened", std::nullopt};
  std::optional<UserFileSystem> system = UserFileSystemOf(fd);
  close(fd);
  return system;
}

// A FUSE mount at `folder` that nothing answers for; only its mount table entry is looked at.
bool MountUnservedFuse(const std::string& folder, int& device) {
  device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device < 0) return false;
  const std::string options =
      "fd=" + std::to_string(device) + ",rootmode=40000,user_id=4321,group_id=0";
  return mount("probe", folder.c_str(), "fuse.probe", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// In the child: the table is read first, then a FUSE mount is made, then replaced by a tmpfs at
// the same place (which may get the FUSE mount's ID again).
Outcome MountsComeAndGo(const std::string& folder) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return NO_NAMESPACE;
  (void)UserFileSystemAt("/");
  int device = -1;
  if (!MountUnservedFuse(folder, device)) return NO_NAMESPACE;
  const std::optional<UserFileSystem> fuse = UserFileSystemAt(folder);
  if (!fuse || fuse->type != "fuse.probe" || fuse->mountedBy != 4321u) return NEW_MOUNT_MISSED;
  if (umount2(folder.c_str(), MNT_DETACH) != 0) return SET_UP_FAILED;
  close(device);
  if (mount("none", folder.c_str(), "tmpfs", 0, nullptr) != 0) return SET_UP_FAILED;
  if (UserFileSystemAt(folder)) return OLD_MOUNT_KEPT;
  return SEEN;
}

TEST(UserFileSystems, AMountMadeOrRemovedAfterTheTableWasReadIsSeen) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  if (access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
  char folder[] = "/tmp/user-file-systems-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(MountsComeAndGo(folder));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  rmdir(folder);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == NO_NAMESPACE) GTEST_SKIP() << "no mount namespace or FUSE mount here";
  EXPECT_EQ(WEXITSTATUS(status), SEEN);
}

}  // namespace
}  // namespace platform
