// Preloaded into kalendix by the end-to-end tests: writes the working directory at exit to the
// file named by KALENDIX_CWD_PROBE, so a test can see where the program left it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((destructor)) void recordWorkingDirectory() {
  const char* file = std::getenv("KALENDIX_CWD_PROBE");
  char directory[4096];
  if (file == nullptr || getcwd(directory, sizeof directory) == nullptr) {
    return;
  }
  if (std::FILE* out = std::fopen(file, "w")) {
    std::fputs(directory, out);
    std::fclose(out);
  }
}

}  // namespace
