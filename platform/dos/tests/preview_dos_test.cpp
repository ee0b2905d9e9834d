// SPDX-License-Identifier: GPL-2.0-or-later
// A preview's DOS: reads through the DOS below it, writes the bulletin to its output, enters no
// directory, gives the chosen day, and fails on a failing output or a device other than NUL.
#include "platform/dos/preview_dos.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/dos/memory_dos.h"

namespace platform {
namespace {

// Runs a preview over a MemoryDos with one directory and one six-byte file, and compares what
// comes back through the preview with what the DOS below holds. The fixture gives the MemoryDos to
// the preview and keeps a plain pointer to it, so inner is usable only while preview lives. The
// output is a callback that appends to written, or fails once a test has set failOutput.
class PreviewDosTest : public ::testing::Test {
 protected:
  PreviewDosTest() {
    auto memory = std::make_unique<MemoryDos>();
    // Taken before the move below, which leaves memory null.
    inner = memory.get();
    inner->AddDirectory("C:\\BBS\\BULL");
    inner->AddFile("C:\\BBS\\KALENDIX.CFG", "values");
    inner->ChangeDirectory("C:\\BBS");
    preview = MakePreviewDos(std::move(memory), DosDate{2027, 12, 24, 5},
                             [this](std::string_view bytes) -> Status {
                               if (failOutput) return Failure{"standard output: Broken pipe"};
                               written += bytes;
                               return Done{};
                             });
  }
  MemoryDos* inner = nullptr;
  std::unique_ptr<Dos> preview;
  std::string written;
  bool failOutput = false;
};

TEST_F(PreviewDosTest, ReadsBelowAndWritesToTheOutputOnly) {
  const FileHandle read = preview->OpenForReading("KALENDIX.CFG");
  std::array<std::uint8_t, 16> buffer{};
  // "values" is six bytes, so the read ends with the file and not with the 16-byte buffer.
  EXPECT_EQ(preview->Read(read, buffer), 6u);
  preview->Close(read);
  preview->ChangeDirectory("C:\\BBS\\BULL");
  EXPECT_EQ(preview->CurrentDirectory(), "BBS");  // no directory was entered
  const FileHandle bulletin = preview->CreateFile("TODAY.TXT");
  preview->Write(bulletin, "line 1\r\n");
  preview->Write(bulletin, "line 2");
  preview->Close(bulletin);
  EXPECT_EQ(written, "line 1\r\nline 2");
  // Looks in both places a stray file could be: the directory the DOS below stands in, and the one
  // the preview was asked to enter.
  EXPECT_FALSE(inner->FileBytes("C:\\BBS\\TODAY.TXT"));
  EXPECT_FALSE(inner->FileBytes("C:\\BBS\\BULL\\TODAY.TXT"));
  EXPECT_EQ(inner->OpenFiles(), 0u);
}

TEST_F(PreviewDosTest, GivesTheChosenDay) {
  const DosDate day = preview->GetDate();
  EXPECT_EQ(day.year, 2027);
  EXPECT_EQ(day.month, 12);
  EXPECT_EQ(day.day, 24);
  EXPECT_EQ(day.weekday, 5);
}

TEST_F(PreviewDosTest, AFailingOutputEndsTheRunNamingIt) {
  failOutput = true;
  const FileHandle bulletin = preview->CreateFile("TODAY.TXT");
  try {
    preview->Write(bulletin, "x");
    FAIL() << "the write did not fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 75);
    EXPECT_EQ(error.subject, "standard output");
    EXPECT_EQ(error.systemText, "Broken pipe");
  }
}

TEST_F(PreviewDosTest, DevicesOtherThanNulAreRefusedAsInARun) {
  // Lower case and an extension do not keep the name from meaning NUL.
  EXPECT_NO_THROW(preview->Close(preview->CreateFile("nul.txt")));
  // A bare name, a name behind a directory, and lower case with an extension.
  for (const char* device : {"CON", "SUB\\AUX", "lpt1.txt"}) {
    try {
      preview->CreateFile(device);
      ADD_FAILURE() << device << " was taken";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, 64) << device;
    }
  }
}

}  // namespace
}  // namespace platform
