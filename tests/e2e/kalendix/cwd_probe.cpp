// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into kalendix by the end-to-end tests: at exit, writes the working directory to
// the file named by KALENDIX_CWD_PROBE, and its device and inode ("DEV:INO") to the file named
// by KALENDIX_INODE_PROBE (for a directory whose path the system cannot give), so a test can
// see where the program left it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void recordPath(const char* file) {
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) {
    return;
  }
  if (std::FILE* out = std::fopen(file, "w")) {
    std::fputs(directory, out);
    std::fclose(out);
  }
}

void recordInode(const char* file) {
  struct stat status {};
  if (stat(".", &status) != 0) {
    return;
  }
  if (std::FILE* out = std::fopen(file, "w")) {
    std::fprintf(out, "%lu:%lu", static_cast<unsigned long>(status.st_dev),
                 static_cast<unsigned long>(status.st_ino));
    std::fclose(out);
  }
}

__attribute__((destructor)) void recordWorkingDirectory() {
  if (const char* file = std::getenv("KALENDIX_CWD_PROBE")) {
    recordPath(file);
  }
  if (const char* file = std::getenv("KALENDIX_INODE_PROBE")) {
    recordInode(file);
  }
}

}  // namespace
