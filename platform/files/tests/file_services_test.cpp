// The tools' file services on real files: bounded reads that never wait for a FIFO, lending a
// file as memory, and the replacement of a file's content that keeps links and permissions and
// replaces only the file that was read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/testing/temporary_folder.h"
#include "platform/files/i_file_services.h"

namespace platform {
namespace {

using namespace platform::testing;

// The text is the tail of the reason a read gives after the path, so a case can spell out the
// whole message, such as At("eleven") followed by ": larger than 10 bytes".
constexpr ReadLimit SMALL{10, ": larger than 10 bytes"};
constexpr ReadLimit ROOMY{100, ": larger than 100 bytes"};

using ToolFilesTest = TemporaryFolder;

// The FIFO never gets a writer, so a read that waited for one would hang the test rather than fail
// it.
TEST_F(ToolFilesTest, ReadsAreBoundedAndNeverWaitForAWriter) {
  Put(folder / "ten", "0123456789");
  Put(folder / "eleven", "0123456789A");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(folder / "dir");
  struct Case {
    const char* name;
    std::string path;
    FileKind kind;
    std::string bytesOrWhy;
    bool read;
  };
  // Ten bytes pass and eleven fail, so the limit itself is still allowed. /dev/zero has no end, so
  // a read of it can only return by stopping at the limit. Asked for as a regular file, the same
  // device must be refused for its kind and not for its size.
  const Case cases[] = {
      {"a file at the limit", At("ten"), FileKind::Regular, "0123456789", true},
      {"a file beyond it", At("eleven"), FileKind::Any, At("eleven") + ": larger than 10 bytes",
       false},
      {"an endless device", "/dev/zero", FileKind::Any, "/dev/zero: larger than 10 bytes", false},
      {"a device where a regular file must be", "/dev/zero", FileKind::Regular,
       "/dev/zero: not a regular file", false},
      {"a FIFO where a regular file must be", At("fifo"), FileKind::Regular,
       At("fifo") + ": not a regular file", false},
      {"a FIFO without a writer", At("fifo"), FileKind::Any,
       At("fifo") + ": a pipe that nothing was written to", false},
      {"an empty device", "/dev/null", FileKind::Any, "", true},
      {"a directory", At("dir"), FileKind::Any, At("dir") + ": Is a directory", false},
      {"a missing file", At("missing"), FileKind::Any,
       At("missing") + ": No such file or directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = ReadFileBytes(c.path, SMALL, c.kind);
    // A mismatch ends the test here, because the branches below use the bytes or the reason that
    // c.read promises.
    ASSERT_EQ(static_cast<bool>(bytes), c.read) << bytes.Why();
    if (c.read) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytesOrWhy);
    } else {
      EXPECT_EQ(bytes.Why(), c.bytesOrWhy);
    }
  }
}

// A regular file within the limit is lent as it stands on disk; anything else is read instead.
TEST_F(ToolFilesTest, OnlyRegularFilesWithinTheLimitAreLent) {
  Put(folder / "ten", "0123456789");
  Put(folder / "empty", "");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    std::size_t maxBytes;
    bool lent;
  };
  // The same ten-byte file is lent for a limit of 10 and not for 9. An empty file is within the
  // limit and still not lent.
  const Case cases[] = {
      {"a file at the limit", At("ten"), 10, true},
      {"a file beyond it", At("ten"), 9, false},
      {"an empty file", At("empty"), 10, false},
      {"a FIFO", At("fifo"), 10, false},
      {"a device", "/dev/zero", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinuxIntroFiles files;
    const auto handle = files.Open(c.path);
    // Opening has to succeed in every case, the FIFO and the device included; the difference shows
    // only in Lend.
    ASSERT_TRUE(handle) << handle.Why();
    const auto lent = files.Lend(*handle, c.maxBytes);
    ASSERT_EQ(lent.has_value(), c.lent);
    if (c.lent) {
      EXPECT_EQ(std::string(lent->begin(), lent->end()), "0123456789");
      // A second loan of the same handle must give the same memory, so the addresses are compared
      // and not just the bytes.
      const auto again = files.Lend(*handle, c.maxBytes);
      ASSERT_TRUE(again);
      EXPECT_EQ(again->data(), lent->data());
    }
    files.Close(*handle);
  }
}

// The file is named through a link in another folder. Renaming new content over the link would
// turn it into a regular file, a newly made file could get other permissions, and a temporary file
// could stay behind; the last checks cover these.
TEST_F(ToolFilesTest, ReplacingKeepsTheLinkThePermissionsAndNothingBeside) {
  fs::create_directory(folder / "opt");
  Put(folder / "opt" / "promoscreen", "old program");
  fs::permissions(folder / "opt" / "promoscreen", fs::perms(0750));
  fs::create_symlink(folder / "opt" / "promoscreen", folder / "link");

  const Status replaced =
      ReplaceFileContents(At("link"), ROOMY, [](std::span<const std::uint8_t> old) {
        std::string text(old.begin(), old.end());
        // Only the first three bytes change, "old program" to "new program", so the result also
        // proves that the change was given the old content.
        text.replace(0, 3, "new");
        return Result<std::vector<std::uint8_t>>(Bytes(text));
      });
  ASSERT_TRUE(replaced) << replaced.Why();
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(Content(folder / "opt" / "promoscreen"), "new program");
  EXPECT_EQ(fs::status(folder / "opt" / "promoscreen").permissions(), fs::perms(0750));
  // The one entry is promoscreen itself; a leftover beside it would make the count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "opt"), fs::directory_iterator()), 1);
}

// The order of the cases matters: the swap must come last, since it uses up "other" and leaves 14
// bytes under the name promoscreen, more than SMALL admits.
TEST_F(ToolFilesTest, AReplacementThatCannotBeMadeLeavesTheFileAsItWas) {
  Put(folder / "promoscreen", "old");
  Put(folder / "big", std::string(11, 'x'));
  Put(folder / "other", "someone else's");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  // This change would succeed if it were asked, so the reasons expected with it must come from
  // reaching or reading the file.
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
      {"a FIFO", At("fifo"), unchanged, At("fifo") + ": not a regular file"},
      {"missing", At("missing"), unchanged, At("missing") + ": No such file or directory"},
      // Someone swaps another file in while the new content is made: it is not replaced.
      {"swapped meanwhile", At("promoscreen"),
       [&](std::span<const std::uint8_t>) {
         fs::copy_file(folder / "promoscreen", folder / "saved");
         // The rename puts another file under the name in one step: the path exists throughout, so
         // only a comparison of the files themselves can notice the swap.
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
  // "other" is missing because the rename moved it, and no temporary file of a failed replacement
  // may appear here.
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"big", "fifo", "promoscreen", "saved"}));
}

}  // namespace
}  // namespace platform
