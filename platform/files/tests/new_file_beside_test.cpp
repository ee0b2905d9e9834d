// Files that appear whole under their final name, replacing a link there without following it.
#include "platform/files/i_new_file_beside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>


namespace platform {
namespace {

namespace fs = std::filesystem;

using Kind = NewFileBeside::Kind;

// Each case runs for an unnamed file (O_TMPFILE) and for one under a temporary name.
class FileBeside : public ::testing::TestWithParam<Kind> {
 protected:
  // The process id keeps test programs that run side by side apart. Tests of one process share the
  // path, so each starts by clearing whatever stands there.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("file-beside-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file that cannot be opened reads as "", so a comparison with text that is not empty also
  // proves that the file exists.
  static std::string Content(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  // The iterator passes over "." and ".." but does report hidden names, so a forgotten temporary
  // file raises the count.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }
  fs::path dir_;
};

// Spelled as single characters to have no terminating zero: sizeof NEW is 3, and the file compares
// equal to "new".
constexpr std::uint8_t NEW[] = {'n', 'e', 'w'};

// Goes through Create itself because WriteFileBeside has no parameter for the kind. A return
// before Commit destroys `file`, which removes what was begun.
Status WriteWhole(const Directory& directory, const std::string& name, Kind kind) {
  auto file = NewFileBeside::Create(directory, name, kind);
  if (!file) return Failure{file.Why()};
  // The comparison is unsigned, so a result of -1 becomes a huge number and counts as a failure,
  // just as a short write does.
  if (write(file->Descriptor(), NEW, sizeof NEW) != sizeof NEW) return Failure{"write failed"};
  return file->Commit();
}

TEST_P(FileBeside, ReplacesALinkAtTheNameAndLeavesItsTargetAlone) {
  std::ofstream(dir_ / "victim") << "precious";
  fs::create_symlink(dir_ / "victim", dir_ / "frame.png");
  auto directory = Directory::Open(dir_.string());
  ASSERT_TRUE(directory) << directory.Why();
  const Status written = WriteWhole(*directory, "frame.png", GetParam());
  ASSERT_TRUE(written) << written.Why();
  EXPECT_FALSE(fs::is_symlink(dir_ / "frame.png"));
  // This would hold even if the link had been followed, since reading follows it too; the checks
  // on the link and on the victim tell the two apart.
  EXPECT_EQ(Content(dir_ / "frame.png"), "new");
  EXPECT_EQ(Content(dir_ / "victim"), "precious");
  EXPECT_EQ(Entries(), 2u);  // no temporary file left
}

TEST_P(FileBeside, WritesANewFileAndShowsNothingUnderTheNameUntilCommitted) {
  auto directory = Directory::Open(dir_.string());
  ASSERT_TRUE(directory);
  const Status written = WriteWhole(*directory, "fresh.png", GetParam());
  ASSERT_TRUE(written) << written.Why();
  EXPECT_EQ(Content(dir_ / "fresh.png"), "new");
  // Only the owner's write bit is looked at, because the other bits depend on the umask of whoever
  // runs the tests.
  EXPECT_EQ(fs::status(dir_ / "fresh.png").permissions() & fs::perms::owner_write,
            fs::perms::owner_write);
  std::ofstream(dir_ / "video.mp4") << "old";
  {
    auto file = NewFileBeside::Create(*directory, "video.mp4", GetParam());
    ASSERT_TRUE(file) << file.Why();
    ASSERT_EQ(write(file->Descriptor(), "half", 4), 4);
    // Entries are not counted at this point because the number depends on the kind: a named
    // temporary file is listed, an unnamed one is not.
    EXPECT_EQ(Content(dir_ / "video.mp4"), "old");
  }  // dropped without Commit: the new file goes, the old file stays
  EXPECT_EQ(Content(dir_ / "video.mp4"), "old");
  EXPECT_EQ(Entries(), 2u);
}

TEST_P(FileBeside, FailuresNameTheFileAndLeaveNoTemporaryFile) {
  // A file cannot be renamed over a directory, so this name can never be taken by the new file.
  fs::create_directory(dir_ / "taken");
  auto directory = Directory::Open(dir_.string());
  ASSERT_TRUE(directory);
  const Status onDirectory = WriteWhole(*directory, "taken", GetParam());
  EXPECT_FALSE(onDirectory);
  EXPECT_NE(onDirectory.Why().find("taken"), std::string::npos) << onDirectory.Why();
  EXPECT_EQ(Entries(), 1u);
  const auto missing = Directory::Open((dir_ / "missing").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Why().find("missing: No such file or directory"), std::string::npos);
}

// Runs each TEST_P above once per kind; the function supplies the readable end of the test's name
// in place of an index.
INSTANTIATE_TEST_SUITE_P(Kinds, FileBeside, ::testing::Values(Kind::Unnamed, Kind::Named),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           return kind.param == Kind::Unnamed ? "Unnamed" : "Named";
                         });

TEST(WriteFileBeside, PutsTheWholeBufferInPlace) {
  const fs::path dir = fs::temp_directory_path() / ("write-beside-" + std::to_string(getpid()));
  fs::create_directories(dir);
  auto directory = Directory::Open(dir.string());
  ASSERT_TRUE(directory);
  ASSERT_TRUE(WriteFileBeside(*directory, "a.png", NEW));
  std::ifstream file(dir / "a.png", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "new");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
