// Files that appear whole under their final name, replacing a link there without following it.
#include "platform/files/i_new_file_beside.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/i_png_frames.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileBeside : public ::testing::Test {
 protected:
  // Clearing before creating gives each test an empty directory, even where an earlier process
  // with the same id was killed before TearDown.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("file-beside-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Gives "" for a missing file as well as for an empty one.
  static std::string Content(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // Hidden names count too, so the totals below would show a stray temporary file.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

// Three bytes with no terminating zero; the array converts to the span that WriteFileBeside takes.
constexpr std::uint8_t NEW[] = {'n', 'e', 'w'};

TEST_F(FileBeside, ReplacesALinkAtTheNameAndLeavesItsTargetAlone) {
  std::ofstream(dir_ / "victim") << "precious";
  fs::create_symlink(dir_ / "victim", dir_ / "frame.png");
  auto directory = Directory::Open(dir_.string());
  ASSERT_TRUE(directory) << directory.Why();
  const Status written = WriteFileBeside(*directory, "frame.png", NEW);
  ASSERT_TRUE(written) << written.Why();
  // is_symlink looks at the entry itself, whereas Content follows links, so both are needed to
  // show that a regular file now stands here.
  EXPECT_FALSE(fs::is_symlink(dir_ / "frame.png"));
  EXPECT_EQ(Content(dir_ / "frame.png"), "new");
  EXPECT_EQ(Content(dir_ / "victim"), "precious");
  EXPECT_EQ(Entries(), 2u);  // no temporary file left
}

TEST_F(FileBeside, ShowsNothingUnderTheNameUntilCommitted) {
  // The old content lets the test tell an untouched file from one that was emptied or partly
  // overwritten.
  std::ofstream(dir_ / "video.mp4") << "old";
  auto directory = Directory::Open(dir_.string());
  ASSERT_TRUE(directory);
  {
    auto file = NewFileBeside::Create(*directory, "video.mp4");
    ASSERT_TRUE(file) << file.Why();
    ASSERT_EQ(write(file->Descriptor(), "half", 4), 4);
    EXPECT_EQ(Content(dir_ / "video.mp4"), "old");
    EXPECT_EQ(Entries(), 2u);
  }  // dropped without Commit: the temporary file goes, the old file stays
  EXPECT_EQ(Content(dir_ / "video.mp4"), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileBeside, FailuresNameTheFileAndLeaveNoTemporaryFile) {
  fs::create_directory(dir_ / "taken");
  auto directory = Directory::Open(dir_.string());
  ASSERT_TRUE(directory);
  const Status onDirectory = WriteFileBeside(*directory, "taken", NEW);
  // A directory cannot be replaced by a file, so the write must fail, and the single entry counted
  // below is that directory.
  EXPECT_FALSE(onDirectory);
  EXPECT_NE(onDirectory.Why().find("taken"), std::string::npos) << onDirectory.Why();
  EXPECT_EQ(Entries(), 1u);
  const auto missing = Directory::Open((dir_ / "missing").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Why().find("missing: No such file or directory"), std::string::npos);
}

// Asks for the count before and after narrowing the mask, so a value remembered from the first
// call would fail. With CPUs 2 and 3 allowed, the answers must be 2 and then 1.
TEST(UsableCpuCount, FollowsTheAffinityMask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the lowest CPU already allowed, because CPU 0 may lie outside the mask and asking for it
  // could then be refused.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  EXPECT_EQ(UsableCpuCount(), static_cast<unsigned>(CPU_COUNT(&before)));
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCpuCount(), 1u);
  // The mask stays with the calling thread, so it is put back for the tests that run after this
  // one.
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

}  // namespace
}  // namespace platform
