// SPDX-License-Identifier: GPL-2.0-or-later
// The file services on real files: bounded reads that never wait for a FIFO, and lending a file
// as memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_services/i_file_services.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using namespace platform::testing;

// Checks reading and lending against real files, FIFOs and devices, with one table of cases for
// each test. The first test reads under a limit of ten bytes and compares either the content or
// the whole failure text. The second asks which files Lend will map, and whether a repeated call
// gives the same memory.
constexpr ReadLimit SMALL{10, ": larger than 10 bytes"};

using FileServicesTest = TemporaryFolder;

// Nothing opens the FIFO for writing, so an open that waited for a writer would hang this test
// instead of failing it.
TEST_F(FileServicesTest, ReadsAreBoundedAndNeverWaitForAWriter) {
  Put(folder / "ten", "0123456789");
  Put(folder / "eleven", "0123456789A");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  fs::create_directory(folder / "dir");
  struct Case {
    const char* name;
    std::string path;
    FileKind kind;
    // The content when read is true, else the complete failure message.
    std::string bytesOrWhy;
    bool read;
  };
  // The eleven-byte file is refused by the size fstat gives. /dev/zero is refused only after
  // ReadWholeFile has asked for 11 bytes, one beyond the limit, and got them all. The directory
  // can be opened and fails at the read.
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
    ASSERT_EQ(static_cast<bool>(bytes), c.read) << bytes.Why();
    if (c.read) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytesOrWhy);
    } else {
      EXPECT_EQ(bytes.Why(), c.bytesOrWhy);
    }
  }
}

// A regular file within the limit is lent as it stands on disk; anything else is read instead.
TEST_F(FileServicesTest, OnlyRegularFilesWithinTheLimitAreLent) {
  Put(folder / "ten", "0123456789");
  Put(folder / "empty", "");
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    std::size_t maxBytes;
    bool lent;
  };
  // The same ten-byte file is lent at a limit of 10 and not at 9.
  const Case cases[] = {
      {"a file at the limit", At("ten"), 10, true}, {"a file beyond it", At("ten"), 9, false},
      {"an empty file", At("empty"), 10, false},    {"a FIFO", At("fifo"), 10, false},
      {"a device", "/dev/zero", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case starts with no mappings, although descriptor numbers may repeat.
    LinuxFileServices files;
    const auto handle = files.Open(c.path);
    ASSERT_TRUE(handle) << handle.Why();
    const auto lent = files.Lend(*handle, c.maxBytes);
    ASSERT_EQ(lent.has_value(), c.lent);
    if (c.lent) {
      EXPECT_EQ(std::string(lent->begin(), lent->end()), "0123456789");
      const auto again = files.Lend(*handle, c.maxBytes);
      ASSERT_TRUE(again);
      // The same address shows that the second call gave the existing mapping and made no other.
      EXPECT_EQ(again->data(), lent->data());
    }
    files.Close(*handle);
  }
}

}  // namespace
}  // namespace platform
