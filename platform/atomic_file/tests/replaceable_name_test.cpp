// SPDX-License-Identifier: GPL-2.0-or-later
// Folders and files that refuse the final rename, on real files: append-only and immutable ones
// are told before a new file is made, and a temporary name that cannot be removed is named.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/atomic_file/i_new_file.h"
#include "platform/io/i_unique_fd.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using namespace platform::testing;

// Sets or clears inode flags; false where the file system or the user may not.
bool SetFlags(const fs::path& path, int flags) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  int now = 0;
  if (!file || ::ioctl(file.Get(), FS_IOC_GETFLAGS, &now) != 0) return false;
  now = (now & ~(FS_APPEND_FL | FS_IMMUTABLE_FL)) | flags;
  return ::ioctl(file.Get(), FS_IOC_SETFLAGS, &now) == 0;
}

class FixedFlagsTest : public TemporaryFolder {
 protected:
  void SetUp() override {
    TemporaryFolder::SetUp();
    fs::create_directory(folder / "d");
    if (!SetFlags(folder / "d", FS_APPEND_FL) || !SetFlags(folder / "d", 0))
      GTEST_SKIP() << "the file system of " << folder
                   << " keeps no append-only flag, or the user may not set it";
  }
  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_symlink()) SetFlags(entry.path(), 0);
    }
    TemporaryFolder::TearDown();
  }
  std::string In(const std::string& name) const { return (folder / "d" / name).string(); }
  // "new" as the file f in the folder.
  Status WriteF(NewFileKind kind) const {
    NewFileOptions options;
    options.kind = kind;
    auto file = NewFile::Create(In("f"), options);
    if (!file) return Failure{file.Why()};
    if (const Status written = file->Write(Bytes("new")); !written) return written;
    return file->Commit(NewFile::Flush::None);
  }
};

TEST_F(FixedFlagsTest, ANameThatCannotBeTakenIsToldBeforeAnyFileIsMade) {
  struct Case {
    const char* name;
    int folderFlags;
    int targetFlags;  // -1: no file at the name
    NewFileKind kind;
    std::string why;  // empty: the new file takes the name
  };
  const std::string cannot = "cannot put a new file at " + In("f") + ": ";
  const std::string appendOnlyFolder =
      cannot + "its folder " + (folder / "d").string() + " is append-only (chattr +a)";
  const Case cases[] = {
      {"append-only folder, a file at the name", FS_APPEND_FL, 0, NewFileKind::Unnamed,
       appendOnlyFolder},
      {"append-only folder, a named new file", FS_APPEND_FL, -1, NewFileKind::Named,
       appendOnlyFolder},
      {"append-only folder, an unnamed file at a free name", FS_APPEND_FL, -1, NewFileKind::Unnamed,
       ""},
      {"immutable folder", FS_IMMUTABLE_FL, -1, NewFileKind::Unnamed,
       cannot + "its folder " + (folder / "d").string() + " is immutable (chattr +i)"},
      {"immutable file", 0, FS_IMMUTABLE_FL, NewFileKind::Named,
       cannot + "the file there is immutable (chattr +i)"},
      {"append-only file", 0, FS_APPEND_FL, NewFileKind::Unnamed,
       cannot + "the file there is append-only (chattr +a)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetFlags(folder / "d", 0));
    fs::remove_all(folder / "d");
    fs::create_directory(folder / "d");
    if (c.targetFlags >= 0) {
      Put(folder / "d" / "f", "old");
      ASSERT_TRUE(SetFlags(folder / "d" / "f", c.targetFlags));
    }
    ASSERT_TRUE(SetFlags(folder / "d", c.folderFlags));
    const Status written = WriteF(c.kind);
    if (c.why.empty()) {
      EXPECT_TRUE(written) << written.Why();
      EXPECT_EQ(Content(folder / "d" / "f"), "new");
    } else {
      EXPECT_EQ(written.Why(), c.why);
      EXPECT_EQ(Content(folder / "d" / "f"), c.targetFlags >= 0 ? "old" : "");
      EXPECT_EQ(Names(folder / "d"),
                c.targetFlags >= 0 ? std::vector<std::string>{"f"} : std::vector<std::string>{});
    }
    ASSERT_TRUE(SetFlags(folder / "d", 0));
    if (c.targetFlags >= 0) {
      ASSERT_TRUE(SetFlags(folder / "d" / "f", 0));
    }
  }
}

// The folder turns append-only while the new file is written: the rename and the clean-up both
// fail, and the failure names the copy that stays.
TEST_F(FixedFlagsTest, ATemporaryNameThatCannotBeRemovedIsNamed) {
  Put(folder / "d" / "f", "old");
  NewFileOptions named;
  named.kind = NewFileKind::Named;
  auto file = NewFile::Create(In("f"), named);
  ASSERT_TRUE(file) << file.Why();
  ASSERT_TRUE(file->Write(Bytes("new")));
  ASSERT_TRUE(SetFlags(folder / "d", FS_APPEND_FL));
  const Status committed = file->Commit(NewFile::Flush::None);
  ASSERT_FALSE(committed);
  std::vector<std::string> names = Names(folder / "d");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(committed.Why(), "cannot put the new file at " + In("f") +
                                 ": Operation not permitted; its unfinished copy " + In(names[0]) +
                                 " cannot be removed: Operation not permitted");
  EXPECT_EQ(Content(folder / "d" / "f"), "old");
}

}  // namespace
}  // namespace platform
