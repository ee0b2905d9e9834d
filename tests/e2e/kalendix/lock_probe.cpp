// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into kalendix by the bulletin tests: the first time flock finds the lock held by
// another process, it creates the file that LOCK_PROBE_REFUSED names, so that a test can release
// the lock exactly once the run has been refused it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" int flock(int fd, int operation) noexcept {
  using Flock = int (*)(int, int);
  static const auto real = reinterpret_cast<Flock>(dlsym(RTLD_NEXT, "flock"));
  const int result = real(fd, operation);
  const char* marker = std::getenv("LOCK_PROBE_REFUSED");
  if (result != 0 && errno == EWOULDBLOCK && marker != nullptr) {
    const int saved = errno;
    const int created = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (created >= 0) close(created);
    errno = saved;
  }
  return result;
}
