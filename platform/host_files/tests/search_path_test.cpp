// SPDX-License-Identifier: GPL-2.0-or-later
// The program that PATH names: the first usable entry, untrusted entries passed over.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/host_files/i_host_paths.h"
#include "platform/host_files/i_search_path.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using testing::Put;
namespace fs = std::filesystem;

// Builds folders that hold a promoscreen program, joins them into a search path and checks which
// one FindOnSearchPath picks. Program returns the folder's path, ready for joining, and its two
// modes let a test spoil either the file or the folder. A usable entry stands behind the spoiled
// ones, so a wrong choice shows as a different path.
class SearchPathTest : public testing::TemporaryFolder {
 protected:
  // BIN/promoscreen with `mode`, BIN with `binMode`.
  std::string Program(const std::string& bin, mode_t mode = 0755, mode_t binMode = 0755) {
    fs::create_directories(At(bin));
    ::chmod(At(bin).c_str(), binMode);
    Put(At(bin + "/promoscreen"), "program");
    ::chmod(At(bin + "/promoscreen").c_str(), mode);
    return At(bin);
  }
};

TEST_F(SearchPathTest, TakesTheFirstEntryThatHoldsAProgram) {
  const std::string empty = At("empty"), first = Program("first"), second = Program("second");
  fs::create_directory(empty);
  const std::string plain = Program("plain", 0644);
  // Three entries fail in different ways: a program without execute permission, a missing folder
  // and an empty one. Both entries after them are usable, so the result also shows that the first
  // hit wins.
  const auto found = FindOnSearchPath(
      "promoscreen", plain + ":" + At("missing") + ":" + empty + ":" + first + ":" + second);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, first + "/promoscreen");
  EXPECT_FALSE(FindOnSearchPath("promoscreen", empty + ":" + plain));
  EXPECT_FALSE(FindOnSearchPath("promoscreen", ""));
}

TEST_F(SearchPathTest, PassesOverEntriesThatAreNotAbsolute) {
  const std::string absolute = Program("bin");
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  // From this working directory bin and ./bin do lead to the program, so only their being relative
  // rules them out. The last entry's slash must not be doubled in the result.
  const auto found = FindOnSearchPath("promoscreen", "::.:bin:./bin:" + absolute + "/");
  // Leaves the temporary folder before the assertions, since a failed ASSERT would return with the
  // process still in it.
  ASSERT_EQ(::chdir("/"), 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, absolute + "/promoscreen");
}

TEST_F(SearchPathTest, AsRootPassesOverWhatAnotherUserCouldChange) {
  if (!HoldsLinksToTheirOwners()) GTEST_SKIP() << "the owners are checked for root's runs only";
  const std::string shared = Program("shared", 0755, 0777);
  const std::string sticky = Program("sticky", 0755, 01777);
  const std::string writable = Program("writable", 0757);
  const std::string users = Program("users");
  ASSERT_EQ(::chown(users.c_str(), 65534, 65534), 0);
  const std::string trusted = Program("trusted");
  fs::create_symlink(trusted, At("linked"));
  ASSERT_EQ(::lchown(At("linked").c_str(), 65534, 65534), 0);
  // Every entry leads to a runnable program, so only owners and modes rule out the first five: a
  // folder open to everyone, the same with the sticky bit, a program others may write, a folder of
  // user 65534, and that user's link to the trusted folder.
  const auto found =
      FindOnSearchPath("promoscreen", shared + ":" + sticky + ":" + writable + ":" + users + ":" +
                                          At("linked") + ":" + trusted);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, trusted + "/promoscreen");
}

// What was checked is what is read: a folder swapped for another one after the search changes
// nothing that the caller reads from the program found, nor where it would be replaced.
TEST_F(SearchPathTest, TheProgramFoundIsReadFromWhatWasChecked) {
  const std::string bin = Program("bin");
  const auto found = FindOnSearchPath("promoscreen", bin);
  ASSERT_TRUE(found);
  fs::rename(bin, At("checked"));
  Program("bin");
  Put(At("bin/promoscreen"), "swapped in");
  char bytes[32] = {};
  const ssize_t got = ::read(found->opened.file.Get(), bytes, sizeof bytes);
  EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "program");
  struct stat place {
  }, checked{};
  // A rename keeps the folder's inode, so the held descriptor must match checked and not the new
  // bin.
  ASSERT_EQ(::fstat(found->opened.place.directory.Get(), &place), 0);
  ASSERT_EQ(::stat(At("checked").c_str(), &checked), 0);
  EXPECT_EQ(place.st_ino, checked.st_ino);
  EXPECT_EQ(found->opened.place.name, "promoscreen");
}

TEST_F(SearchPathTest, TellsWhetherTwoPathsLeadToOneFile) {
  const std::string bin = Program("bin");
  fs::create_symlink(bin + "/promoscreen", At("link"));
  Program("other");
  EXPECT_TRUE(LeadToTheSameFile(At("link"), bin + "/promoscreen"));
  EXPECT_FALSE(LeadToTheSameFile(At("other/promoscreen"), bin + "/promoscreen"));
  // The names are equal, yet a path that leads to no file does not even match itself.
  EXPECT_FALSE(LeadToTheSameFile(At("missing"), At("missing")));
}

}  // namespace
}  // namespace platform
