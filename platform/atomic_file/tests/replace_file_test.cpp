// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a file's content on real files: links and permissions are kept, and only the file
// that was read is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/atomic_file/i_replace_file.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using namespace platform::testing;

constexpr ReadLimit SMALL{10, ": larger than 10 bytes"};
constexpr ReadLimit ROOMY{100, ": larger than 100 bytes"};

using ReplaceFileTest = TemporaryFolder;

TEST_F(ReplaceFileTest, ReplacingKeepsTheLinkThePermissionsAndNothingBeside) {
  fs::create_directory(folder / "opt");
  Put(folder / "opt" / "promoscreen", "old program");
  fs::permissions(folder / "opt" / "promoscreen", fs::perms(0750));
  fs::create_symlink(folder / "opt" / "promoscreen", folder / "link");

  const Status replaced =
      ReplaceFileContents(At("link"), ROOMY, [](std::span<const std::uint8_t> old) {
        std::string text(old.begin(), old.end());
        text.replace(0, 3, "new");
        return Result<std::vector<std::uint8_t>>(Bytes(text));
      });
  ASSERT_TRUE(replaced) << replaced.Why();
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(Content(folder / "opt" / "promoscreen"), "new program");
  EXPECT_EQ(fs::status(folder / "opt" / "promoscreen").permissions(), fs::perms(0750));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "opt"), fs::directory_iterator()), 1);
}

// A program's set-user-ID and set-group-ID bits stay with its owner and group, as `cp -a`
// keeps them (a bulletin, which others write, never keeps them: tests/e2e/kalendix/owner_runs.sh).
TEST_F(ReplaceFileTest, TheSpecialBitsStayWithTheOwnerAndGroup) {
  Put(folder / "promoscreen", "old");
  ASSERT_EQ(::chmod(At("promoscreen").c_str(), 06755), 0);
  const auto changed = [](std::span<const std::uint8_t>) {
    return Result<std::vector<std::uint8_t>>(Bytes("new"));
  };
  ASSERT_TRUE(ReplaceFileContents(At("promoscreen"), ROOMY, changed));
  struct stat status {};
  ASSERT_EQ(::stat(At("promoscreen").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 06755u);
}

TEST_F(ReplaceFileTest, AReplacementThatCannotBeMadeLeavesTheFileAsItWas) {
  Put(folder / "promoscreen", "old");
  Put(folder / "big", std::string(11, 'x'));
  Put(folder / "other", "someone else's");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  const auto unchanged = [](std::span<const std::uint8_t>) {
    return Result<std::vector<std::uint8_t>>(Bytes("new"));
  };
  struct Case {
    const char* name;
    std::string path;
    ContentChange change;
    std::string why;
  };
  const Case cases[] = {
      {"the change is refused", At("promoscreen"),
       [](std::span<const std::uint8_t>) -> Result<std::vector<std::uint8_t>> {
         return Failure{"not an intact promoscreen"};
       },
       "not an intact promoscreen"},
      {"too large", At("big"), unchanged, At("big") + ": larger than 10 bytes"},
      // Root opens no FIFO at all; another user finds it is no regular file.
      {"a FIFO", At("fifo"), unchanged,
       At("fifo") + (::geteuid() == 0 ? " is a pipe of user 0 (root); root reads none, as its "
                                        "writer decides whether it ever answers"
                                      : ": not a regular file")},
      {"missing", At("missing"), unchanged, At("missing") + ": No such file or directory"},
      // Someone swaps another file in while the new content is made: it is not replaced.
      {"swapped meanwhile", At("promoscreen"),
       [&](std::span<const std::uint8_t>) {
         fs::copy_file(folder / "promoscreen", folder / "saved");
         fs::rename(folder / "other", folder / "promoscreen");
         return Result<std::vector<std::uint8_t>>(Bytes("new"));
       },
       At("promoscreen") + " was changed by someone else meanwhile; it was left as it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status replaced = ReplaceFileContents(c.path, SMALL, c.change);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(replaced.Why(), c.why);
  }
  EXPECT_EQ(Content(folder / "big"), std::string(11, 'x'));
  EXPECT_EQ(Content(folder / "saved"), "old");
  EXPECT_EQ(Content(folder / "promoscreen"), "someone else's");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"big", "fifo", "promoscreen", "saved"}));
}

}  // namespace
}  // namespace platform
