// SPDX-License-Identifier: GPL-2.0-or-later
// A file system in user space as the board's user could mount one: it claims root for all it
// holds (a folder bull/ with a link TODAY.TXT to any target, and a configuration kalendix.cfg),
// and stalls every request while a flag file exists.
// Usage: board_fs TARGET CONFIGURATION FLAG MOUNTPOINT [FUSE OPTIONS...]
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string target;
std::string configuration;
std::string flag;

// Holds the request for as long as the flag file exists.
void StallWhileFlagged() {
  while (access(flag.c_str(), F_OK) == 0) {
    timespec pause{0, 10'000'000};
    nanosleep(&pause, nullptr);
  }
}

int GetAttributes(const char* path, struct stat* status, fuse_file_info*) {
  StallWhileFlagged();
  *status = {};
  status->st_uid = 0;
  status->st_gid = 0;
  const std::string name = path;
  if (name == "/" || name == "/bull") {
    status->st_mode = S_IFDIR | 0755;
    status->st_nlink = 2;
  } else if (name == "/bull/TODAY.TXT") {
    status->st_mode = S_IFLNK | 0777;
    status->st_nlink = 1;
    status->st_size = static_cast<off_t>(target.size());
  } else if (name == "/kalendix.cfg") {
    status->st_mode = S_IFREG | 0644;
    status->st_nlink = 1;
    status->st_size = static_cast<off_t>(configuration.size());
  } else {
    return -ENOENT;
  }
  return 0;
}

int ReadLink(const char* path, char* buffer, size_t size) {
  StallWhileFlagged();
  if (std::string(path) != "/bull/TODAY.TXT" || size == 0) return -EINVAL;
  const size_t length = std::min(size - 1, target.size());
  std::memcpy(buffer, target.data(), length);
  buffer[length] = '\0';
  return 0;
}

int ReadDirectory(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
  StallWhileFlagged();
  const std::string name = path;
  std::vector<const char*> entries{".", ".."};
  if (name == "/") {
    entries.push_back("bull");
    entries.push_back("kalendix.cfg");
  } else if (name == "/bull") {
    entries.push_back("TODAY.TXT");
  } else {
    return -ENOENT;
  }
  for (const char* entry : entries)
    fill(buffer, entry, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  return 0;
}

int Open(const char* path, fuse_file_info* info) {
  StallWhileFlagged();
  if (std::string(path) != "/kalendix.cfg") return -EACCES;
  if ((info->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
  return 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
  StallWhileFlagged();
  if (std::string(path) != "/kalendix.cfg") return -ENOENT;
  if (offset >= static_cast<off_t>(configuration.size())) return 0;
  const size_t length = std::min(size, configuration.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, configuration.data() + offset, length);
  return static_cast<int>(length);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  target = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  configuration.assign(std::istreambuf_iterator<char>(in), {});
  flag = argv[3];
  std::vector<char*> arguments{argv[0]};
  for (int i = 4; i < argc; ++i) arguments.push_back(argv[i]);
  fuse_operations operations{};
  operations.getattr = GetAttributes;
  operations.readlink = ReadLink;
  operations.readdir = ReadDirectory;
  operations.open = Open;
  operations.read = Read;
  return fuse_main(static_cast<int>(arguments.size()), arguments.data(), &operations, nullptr);
}
