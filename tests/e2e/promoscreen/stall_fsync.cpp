// SPDX-License-Identifier: GPL-2.0-or-later
// Test helper preloaded into promoscreen-message: its first fsync creates the file that
// STALL_FSYNC_READY names and then waits a minute before it does its work, so that a test can
// signal or kill the tool while its new file is written but not yet in place.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  static bool stalled = false;
  const char* ready = std::getenv("STALL_FSYNC_READY");
  if (ready && !stalled) {
    stalled = true;
    const int marker = open(ready, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0) close(marker);
    timespec wait{60, 0};
    while (nanosleep(&wait, &wait) != 0) {
    }
  }
  return real(fd);
}
