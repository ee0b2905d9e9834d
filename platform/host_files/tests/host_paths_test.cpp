// SPDX-License-Identifier: GPL-2.0-or-later
// Host paths for the tools: as root, another user's link on any step is refused and named.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/host_files/i_host_paths.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using testing::Put;
namespace fs = std::filesystem;

// The tests hand paths, mostly inside a temporary tree, to the host path functions and check what
// was opened or the text of the failure. The tree sets root's links beside those of another user,
// so a link's owner decides between success and refusal. Reading, writing and replacing are tried
// on the same links, because they differ in whether the last name is followed.
constexpr uid_t OTHER_USER = 65534;

// A folder with a root-only file, a folder of root's, and links that another user owns.
class HostPathsTest : public testing::TemporaryFolder {
 protected:
  void SetUp() override {
    TemporaryFolder::SetUp();
    // GoogleTest does not run the test body after a skip or a fatal failure in SetUp, so the tests
    // can rely on the tree.
    if (!HoldsLinksToTheirOwners()) GTEST_SKIP() << "the walk applies to root's runs only";
    Put(At("secret.txt"), "root only\n");
    ::chmod(At("secret.txt").c_str(), 0600);
    fs::create_directory(At("root"));
    fs::create_directory(At("user"));
    ASSERT_EQ(::chown(At("user").c_str(), OTHER_USER, OTHER_USER), 0);
    OthersLink(At("secret.txt"), "user/msg.txt");
    OthersLink(At("root"), "user/out");
    // Root owns this link, but it leads on to the other user's link, so checking only the first
    // link would let it pass.
    fs::create_symlink(At("user/msg.txt"), At("root-link.txt"));
    fs::create_symlink(At("secret.txt"), At("own-link.txt"));
  }
  void OthersLink(const std::string& target, const std::string& name) {
    fs::create_symlink(target, At(name));
    // lchown changes the link itself; chown would follow it and give the target away instead.
    ASSERT_EQ(::lchown(At(name).c_str(), OTHER_USER, OTHER_USER), 0);
  }
  // The failure names the path given, the link and its owner.
  void ExpectRefused(const std::string& why, const std::string& given, const std::string& link) {
    EXPECT_NE(why.find(given + " is reached through " + link + ", a symbolic link of user 65534"),
              std::string::npos)
        << why;
  }
};

std::string ReadAll(const UniqueFd& fd) {
  std::string text(100, '\0');
  const ssize_t got = ::read(fd.Get(), text.data(), text.size());
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

TEST_F(HostPathsTest, ReadsThroughRootsOwnLinks) {
  const auto fd = OpenHostFileToRead(At("own-link.txt"));
  ASSERT_TRUE(fd) << fd.Why();
  EXPECT_EQ(ReadAll(*fd), "root only\n");
}

TEST_F(HostPathsTest, RefusesToReadThroughAnotherUsersLinkOnAnyStep) {
  // The refused link is in turn the last step, a folder in the middle and the second of two links.
  // In the middle case user/out leads to root, so the path really ends at secret.txt; shortening
  // it as text would give user/secret.txt, which does not exist, and hide the link.
  for (const auto& [given, link] : {std::pair{At("user/msg.txt"), At("user/msg.txt")},
                                    std::pair{At("user/out/../secret.txt"), At("user/out")},
                                    std::pair{At("root-link.txt"), At("user/msg.txt")}}) {
    const auto fd = OpenHostFileToRead(given);
    ASSERT_FALSE(fd) << given;
    ExpectRefused(fd.Why(), given, link);
  }
}

TEST_F(HostPathsTest, RefusesToWriteOrReplaceThroughAnotherUsersFolderLink) {
  const auto place = ReachPlaceToWrite(At("user/out/promoscreen"));
  ASSERT_FALSE(place);
  ExpectRefused(place.Why(), At("user/out/promoscreen"), At("user/out"));
  const auto file = ReachFileToReplace(At("user/msg.txt"));
  ASSERT_FALSE(file);
  ExpectRefused(file.Why(), At("user/msg.txt"), At("user/msg.txt"));
  const auto frames = ReachDirectoryToWrite(At("user/out/frames"), true);
  ASSERT_FALSE(frames);
  ExpectRefused(frames.Why(), At("user/out/frames"), At("user/out"));
  // user/out leads to root, so a folder made before the refusal would show up here.
  EXPECT_FALSE(fs::exists(At("root/frames")));
}

TEST_F(HostPathsTest, ALinkAtTheNameToWriteIsLeftForTheNewFileToReplace) {
  const auto place = ReachPlaceToWrite(At("user/msg.txt"));
  ASSERT_TRUE(place) << place.Why();
  EXPECT_EQ(place->name, "msg.txt");
  struct stat status {};
  // Without AT_SYMLINK_NOFOLLOW this would describe secret.txt and the check for a link would
  // fail.
  ASSERT_EQ(::fstatat(place->directory.Get(), "msg.txt", &status, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST_F(HostPathsTest, ReplacesTheFileThatRootsLinkNames) {
  // Unlike ReachPlaceToWrite, this follows root's link at the last name, so the target's name
  // comes back.
  const auto file = ReachFileToReplace(At("own-link.txt"));
  ASSERT_TRUE(file) << file.Why();
  EXPECT_EQ(file->name, "secret.txt");
}

TEST_F(HostPathsTest, MakesMissingFolders) {
  const auto made = ReachDirectoryToWrite(At("root/a/b"), true);
  ASSERT_TRUE(made) << made.Why();
  EXPECT_TRUE(fs::is_directory(At("root/a/b")));
  const auto missing = ReachDirectoryToWrite(At("root/c"), false);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Why(), At("root/c") + ": No such file or directory");
}

TEST_F(HostPathsTest, MissingFilesAndTheOwnDescriptorsAsUsual) {
  const auto missing = OpenHostFileToRead(At("none.txt"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Why(), At("none.txt") + ": No such file or directory");
  EXPECT_TRUE(OpenHostFileToRead("/dev/stdin")) << "the process's own descriptor";
  EXPECT_FALSE(ReachPlaceToWrite(At("root/")));
}

}  // namespace
}  // namespace platform
