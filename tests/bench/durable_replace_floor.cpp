// SPDX-License-Identifier: GPL-2.0-or-later
// The bare program that a kalendix run is measured against: it starts and, given a path and a
// size, durably replaces that file with as many bytes (a new file beside it, written, synced,
// renamed over it, its folder synced). Without arguments it only starts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

bool Replace(const std::string& path, std::size_t size) {
  const std::string folder =
      path.find('/') == std::string::npos ? std::string(".") : path.substr(0, path.rfind('/') + 1);
  const std::string fresh = path + ".new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, std::string(size, 'x')) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(fresh.c_str(), path.c_str()) != 0) return false;
  const int held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held < 0) return false;
  const bool synced = fsync(held) == 0;
  return close(held) == 0 && synced;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 0;
  if (!Replace(argv[1], std::strtoul(argv[2], nullptr, 10))) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
