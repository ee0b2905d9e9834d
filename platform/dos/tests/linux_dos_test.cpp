// SPDX-License-Identifier: GPL-2.0-or-later
// The Linux DOS services on real files in a temporary directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/i_linux_dos.h"
#include "platform/host_files/i_run_lock.h"
#include "tests/support/case_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs the Linux DOS services on real files and compares both what DOS callers get and what is
// left on the host. The fixture makes a fresh folder the current directory and gives the runs'
// lock a folder of its own; tests then act through `dos` and check with host calls, or prepare
// with host calls and ask `dos`. Failures come as a thrown RunTimeError, which a helper turns into
// its number so that tables can state it. Current directory, environment, umask and limits belong
// to the whole process, so a test that changes them, or the fixture, puts them back.
std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// An existing file is truncated. The stream is a temporary, so it is flushed and closed at the end
// of the statement and the bytes can be read as soon as the function returns.
void WriteHostFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// True while thread `tid` of this process sleeps in the kernel, as between two tries for a lock.
// Under an emulator the kernel runs the host's calls, whose numbers are not this program's; the
// kernel function it waits in says the same.
bool SleepsInTheKernel(pid_t tid) {
  // The first field of this file is the number of the call the thread is blocked in. For a thread
  // on the processor the file holds the word "running", which does not parse as a number and so
  // matches neither sleep call.
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  std::ifstream in(task + "/syscall");
  long number = -1;
  in >> number;
  if (number == SYS_nanosleep || number == SYS_clock_nanosleep) return true;
  std::string waitsIn;
  // Names the kernel function the thread waits in, such as hrtimer_nanosleep; searching for a part
  // of the name covers its variants.
  std::ifstream(task + "/wchan") >> waitsIn;
  return waitsIn.find("nanosleep") != std::string::npos;
}

// The DOS spelling of a host path: C: and backslashes.
std::string DosName(const fs::path& path) {
  // The path has to be absolute: /tmp/a becomes C:\tmp\a, whereas tmp/a would become C:tmp\a,
  // which counts from the current directory.
  std::string name = "C:" + path.string();
  for (char& c : name) {
    if (c == '/') {
      c = '\\';
    }
  }
  return name;
}

// Gives 0 when the action throws nothing, so a table can state success and failure in one field.
// An exception of another type passes through and fails the test.
int RunTimeErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

// Each test starts inside its own empty tree, so a bare name such as "TODAY.TXT" means a file in
// `root`. `dos` is made while the fixture is constructed, before SetUp enters that tree; tests
// about the start directory therefore make an object of their own.
class LinuxDosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalendix-dos-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the string must be writable and holds the
    // folder's real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Must be taken before the change to `root` below, as TearDown returns here.
    startDirectory = fs::current_path();
    fs::create_directories(root / "Srv" / "bbs");
    // The runs' lock in a runtime folder of the test's own (mode 700, as mkdtemp makes it), as a
    // unit's service gets one, rather than in /run or the home folder.
    std::string runtimePattern = (fs::temp_directory_path() / "kalendix-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(runtimePattern.data()), nullptr);
    runtimeFolder = runtimePattern;
    // getenv points into the environment, which setenv may change, so the old value is copied
    // before the new one is set.
    const char* runtime = std::getenv("RUNTIME_DIRECTORY");
    if (runtime != nullptr) runtimeBefore = runtime;
    ASSERT_EQ(setenv("RUNTIME_DIRECTORY", runtimeFolder.c_str(), 1), 0);
    fs::current_path(root);
  }
  // Undoes SetUp also when an ASSERT ended it early.
  void TearDown() override {
    // The optional tells a variable that was unset from one set to an empty text; the first is
    // removed again, the second restored.
    if (runtimeBefore) {
      setenv("RUNTIME_DIRECTORY", runtimeBefore->c_str(), 1);
    } else {
      unsetenv("RUNTIME_DIRECTORY");
    }
    // Leaves the tree before deleting it. Otherwise the process would stay in a removed directory,
    // and the next SetUp could not ask for its current path.
    fs::current_path(startDirectory);
    fs::remove_all(root);
    // Empty when SetUp stopped before this folder was made.
    if (!runtimeFolder.empty()) fs::remove_all(runtimeFolder);
  }

  // Reads the whole file through the DOS services until a read gives 0 bytes. The small buffer
  // makes even short files take several reads: 12 bytes come as 7 and 5, then 0.
  std::string ReadThrough(const std::string& name) {
    const FileHandle handle = dos->OpenForReading(name);
    std::string bytes;
    std::array<std::uint8_t, 7> buffer{};
    while (const std::size_t n = dos->Read(handle, buffer)) {
      bytes.append(reinterpret_cast<const char*>(buffer.data()), n);
    }
    dos->Close(handle);
    return bytes;
  }

  // Close belongs to the creation: the name gets the new content only there. A RunTimeError from
  // any of the three calls passes to the caller, and the steps after it are not reached.
  void CreateThrough(const std::string& name, const std::string& bytes) {
    const FileHandle handle = dos->CreateFile(name);
    dos->Write(handle, bytes);
    dos->Close(handle);
  }

  fs::path root;
  fs::path startDirectory;
  fs::path runtimeFolder;
  std::optional<std::string> runtimeBefore;
  // No arguments are given, so no name counts as typed on the command line.
  std::unique_ptr<Dos> dos = MakeLinuxDos(0, nullptr, "kalendix");
};

// The program's own name is left out, and blanks inside an argument are kept: "  my.cfg" and "b"
// give "  my.cfg b". With the program name alone the tail is empty.
TEST(LinuxDosCommandTail, JoinsTheArgumentsWithSingleBlanks) {
  std::array<char*, 4> argv = {const_cast<char*>("kalendix"), const_cast<char*>("  my.cfg"),
                               const_cast<char*>("b"), nullptr};
  EXPECT_EQ(MakeLinuxDos(3, argv.data(), "kalendix")->CommandTail(), "  my.cfg b");
  EXPECT_EQ(MakeLinuxDos(1, argv.data(), "kalendix")->CommandTail(), "");
}

TEST_F(LinuxDosTest, CreatedFileKeepsItsSpellingAndIsFoundInAnyCase) {
  CreateThrough(DosName(root / "Srv" / "bbs" / "Today.Txt"), "hello");
  EXPECT_EQ(ReadHostFile(root / "Srv" / "bbs" / "Today.Txt"), "hello");
  // Folders as well as the file are found in another case, here with backslashes and on the next
  // line with forward slashes.
  EXPECT_EQ(ReadThrough(DosName(root) + "\\SRV\\BBS\\TODAY.TXT"), "hello");
  EXPECT_EQ(ReadThrough(DosName(root) + "/srv/BBS/today.txt"), "hello");
}

// For the notices of failures: what a DOS name means, named as the host spells it.
TEST_F(LinuxDosTest, TheHostNameOfADosNameIsItsSpellingOnDisk) {
  WriteHostFile(root / "Srv" / "bbs" / "Kalendix.cfg", "x");
  EXPECT_EQ(dos->HostNameOf(DosName(root) + "\\SRV\\BBS\\KALENDIX.CFG"),
            (root / "Srv" / "bbs" / "Kalendix.cfg").string());
  EXPECT_EQ(dos->HostNameOf(DosName(root) + "\\SRV\\BBS"), (root / "Srv" / "bbs").string());
  // A relative name is completed with the current directory as the system reports it, which can be
  // spelled differently from `root` when the temporary folder is reached through a link.
  EXPECT_EQ(dos->HostNameOf("SRV\\BBS\\KALENDIX.CFG"),
            (fs::current_path() / "Srv" / "bbs" / "Kalendix.cfg").string());
  // An empty text stands for a name that leads to nothing on the host, and for any drive but C:.
  EXPECT_EQ(dos->HostNameOf(DosName(root) + "\\SRV\\NONE.CFG"), "");
  EXPECT_EQ(dos->HostNameOf("D:\\SRV"), "");
}

// Without the search in any case, Linux would put a second file named TODAY.TXT beside today.txt;
// the count of entries at the end rules that out.
TEST_F(LinuxDosTest, CreatingAnExistingFileInOtherCaseTruncatesThatFile) {
  WriteHostFile(root / "today.txt", "an older and longer bulletin");
  CreateThrough(DosName(root) + "\\TODAY.TXT", "new");
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()),
            2);  // Srv and today.txt
}

// For "A.cfg" neither file is exact. In byte order 'A' (41 hex) comes before 'a' (61 hex), so
// A.CFG is taken, whatever order the folder lists its entries in.
TEST_F(LinuxDosTest, TheExactSpellingWinsOverACaseInsensitiveMatch) {
  WriteHostFile(root / "a.cfg", "lower");
  WriteHostFile(root / "A.CFG", "upper");
  EXPECT_EQ(ReadThrough("a.cfg"), "lower");
  EXPECT_EQ(ReadThrough("A.CFG"), "upper");
  EXPECT_EQ(ReadThrough("A.cfg"), "upper");  // no exact entry: the first match in byte order
}

TEST_F(LinuxDosTest, RelativeNamesStartInTheCurrentDirectory) {
  WriteHostFile(root / "Srv" / "bbs" / "x.cfg", "relative");
  EXPECT_EQ(ReadThrough("SRV\\BBS\\X.CFG"), "relative");
  // Changes the directory of the process itself, so host calls and later relative DOS names both
  // start from the new place.
  dos->ChangeDirectory("srv/BBS");
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
  EXPECT_EQ(ReadThrough("X.CFG"), "relative");
  EXPECT_EQ(ReadThrough("..\\BBS\\X.CFG"), "relative");
}

TEST_F(LinuxDosTest, ChangeDirectoryAcceptsDriveCAndBothSeparators) {
  dos->ChangeDirectory(DosName(root / "Srv" / "bbs"));
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
  dos->ChangeDirectory(DosName(root));
  dos->ChangeDirectory("c:" + (root / "srv" / "BBS").string());
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
  dos->ChangeDirectory("C:\\");
  EXPECT_EQ(fs::current_path(), fs::path("/"));
  // The leading backslash is not reported, so the root directory comes out as an empty text.
  EXPECT_EQ(dos->CurrentDirectory(), "");
}

TEST_F(LinuxDosTest, CurrentDirectoryHasBackslashesAndNoLeadingOne) {
  fs::current_path(root / "Srv" / "bbs");
  // Drops the leading slash: /tmp/x is reported as tmp\x.
  std::string expected = (root / "Srv" / "bbs").string().substr(1);
  for (char& c : expected) {
    if (c == '/') {
      c = '\\';
    }
  }
  EXPECT_EQ(dos->CurrentDirectory(), expected);
  // Putting "C:\" before the reported text must give a name that leads back to the same directory.
  dos->ChangeDirectory("C:\\" + dos->CurrentDirectory());
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
}

// Read as plain DOS names these would fail: '?' and '*' are refused as wildcards when changing
// directory, and the backslash would split one folder into two. Going back to a reported directory
// therefore cannot rest on parsing its name alone.
TEST_F(LinuxDosTest, TheReportedDirectoryIsReenteredWhateverItsHostName) {
  for (const char* name : {"we?ird", "st*r", "back\\slash"}) {
    fs::create_directories(root / name);
    fs::current_path(root / name);
    const std::string reported = "C:\\" + dos->CurrentDirectory();
    fs::current_path(root);
    dos->ChangeDirectory(reported);
    EXPECT_EQ(fs::current_path(), root / name) << name;
  }
}

// Drives count from 0, so 2 is C:. Selecting D: (3) or A: (0) raises no error and simply leaves C:
// selected.
TEST_F(LinuxDosTest, OnlyDriveCCanBeSelected) {
  EXPECT_EQ(dos->CurrentDrive(), 2);
  dos->SelectDrive(3);
  EXPECT_EQ(dos->CurrentDrive(), 2);
  dos->SelectDrive(0);
  EXPECT_EQ(dos->CurrentDrive(), 2);
  dos->SelectDrive(2);
  EXPECT_EQ(dos->CurrentDrive(), 2);
}

// What a failure case asks of DOS: open a file, create one, change to a folder, or create one
// and write to it.
enum class Call { Open, Create, ChangeDirectory, CreateAndWrite };

struct FailureCase {
  const char* what;
  Call call;
  // A std::string rather than a C string, as one of the names holds a NUL byte.
  std::string name;  // "{root}" at its start stands for the temporary folder's DOS name
  int number;
};

// The temporary folder is not known yet when the table is built, so its name is put in here: with
// /tmp/k as root, "{root}\none" becomes C:\tmp\k\none. Other names pass unchanged.
std::string NameOfCase(const std::string& name, const fs::path& root) {
  const std::string marker = "{root}";
  if (!name.starts_with(marker)) return name;
  return DosName(root) + name.substr(marker.size());
}

void Ask(Dos& dos, Call call, const std::string& name) {
  switch (call) {
    case Call::Open:
      dos.OpenForReading(name);
      return;
    case Call::Create:
      dos.CreateFile(name);
      return;
    case Call::ChangeDirectory:
      dos.ChangeDirectory(name);
      return;
    case Call::CreateAndWrite:
      dos.Write(dos.CreateFile(name), "bulletin");
      return;
  }
}

class LinuxDosFailureTest : public LinuxDosTest,
                            public ::testing::WithParamInterface<FailureCase> {};

// For opening and creating, 53 means that only the last component is missing, 76 that a folder on
// the way or the drive is, 64 that the last component is no usable file name, and 75 that the
// entry was refused. Changing the directory answers 76 in all of its cases.
TEST_P(LinuxDosFailureTest, FailsWithTheRunTimeError) {
  // These two entries are the "file" and "dir" that the names in the table refer to.
  WriteHostFile(root / "file", "x");
  fs::create_directory(root / "dir");
  const fs::path before = fs::current_path();
  const std::string name = NameOfCase(GetParam().name, root);
  EXPECT_EQ(RunTimeErrorOf([&] { Ask(*dos, GetParam().call, name); }), GetParam().number)
      << GetParam().what;
  // A failed call, above all a failed change of directory, must leave the process where it was.
  EXPECT_EQ(fs::current_path(), before);
}

using enum Call;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Failures, LinuxDosFailureTest, ::testing::Values(
    //          what                                    call             name                       error
    FailureCase{"open a missing file",                  Open,            "{root}\\none",            53},
    FailureCase{"open in a missing directory",          Open,            "{root}\\nodir\\f",        76},
    FailureCase{"open below a file",                    Open,            "{root}\\file\\f",         76},
    FailureCase{"open a directory",                     Open,            "{root}\\dir",             75},
    FailureCase{"open on drive D:",                     Open,            "D:\\file",                76},
    FailureCase{"open a wildcard",                      Open,            "{root}\\fil?",            64},
    FailureCase{"create a directory",                   Create,          "{root}\\dir",             75},
    FailureCase{"create in a missing directory",        Create,          "{root}\\nodir\\f",        76},
    FailureCase{"create with no name",                  Create,          "{root}\\",                64},
    FailureCase{"create an empty name",                 Create,          "",                        64},
    FailureCase{"create a wildcard",                    Create,          "{root}\\*.txt",           64},
    FailureCase{"create with a NUL",                    Create,          std::string("a\0b", 3),    64},
    FailureCase{"create through a wildcard directory",  Create,          "{root}\\d?r\\f",          76},
    FailureCase{"create on drive D:",                   Create,          "D:\\x",                   76},
    FailureCase{"change to a missing directory",        ChangeDirectory, "{root}\\nodir",           76},
    FailureCase{"change to a file",                     ChangeDirectory, "{root}\\file",            76},
    FailureCase{"change to D:",                         ChangeDirectory, "D:\\x",                   76},
    FailureCase{"change to an empty name",              ChangeDirectory, "",                        76},
    FailureCase{"change through a wildcard",            ChangeDirectory, "{root}\\d*",              76},
    FailureCase{"create on a device",                  Create,          "C:\\dev\\full",           75}),
  bbs_testing::NameFromWhat());
// clang-format on

TEST_F(LinuxDosTest, CreatingAFifoWithoutReaderFailsInsteadOfWaiting) {
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
  // A plain open of a FIFO for writing waits until a reader comes and would hang the run. A
  // non-blocking open fails at once instead, which is reported as 71.
  EXPECT_EQ(RunTimeErrorOf([&] { dos->CreateFile(DosName(root / "fifo")); }), 71);
}

TEST_F(LinuxDosTest, ReadingAFifoIsRefusedInsteadOfWaiting) {
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
  // On Linux a non-blocking open of a FIFO for reading succeeds even without a writer, so the
  // refusal has to come from the kind of file.
  EXPECT_EQ(RunTimeErrorOf([&] { dos->OpenForReading(DosName(root / "fifo")); }), 75);
}

// An ordinary creating open follows such a link and makes the file it points to. The test asks
// only for some error, not for a certain number, and that nothing appears at the target.
TEST_F(LinuxDosTest, ADanglingLinkCreatesNoFileElsewhere) {
  fs::create_symlink(root / "elsewhere", root / "link");
  EXPECT_NE(RunTimeErrorOf([&] { dos->CreateFile(DosName(root / "link")); }), 0);
  EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

// Replacing a file by renaming another over it needs write permission on the folder only, so the
// file's own mode has to be looked at separately. The same check makes the refusal hold for root.
TEST_F(LinuxDosTest, AReadOnlyFileCannotBeCreatedAnew) {
  WriteHostFile(root / "ro.txt", "keep");
  fs::permissions(root / "ro.txt", fs::perms::owner_read);
  EXPECT_EQ(RunTimeErrorOf([&] { dos->CreateFile(DosName(root / "ro.txt")); }), 75);
  EXPECT_EQ(ReadHostFile(root / "ro.txt"), "keep");
}

TEST_F(LinuxDosTest, TheRunningUsersOwnLinkIsFollowed) {
  WriteHostFile(root / "Srv" / "target.txt", "old and longer");
  // The target of a relative link counts from the folder of the link: ../target.txt in Srv/bbs is
  // Srv/target.txt.
  fs::create_symlink("../target.txt", root / "Srv" / "bbs" / "today.txt");
  CreateThrough(DosName(root / "Srv" / "bbs" / "TODAY.TXT"), "new");
  EXPECT_EQ(ReadHostFile(root / "Srv" / "target.txt"), "new");
  // The new file must be put in the place of the target. A rename onto the link's own name would
  // replace the link and leave the target old.
  EXPECT_TRUE(fs::is_symlink(root / "Srv" / "bbs" / "today.txt"));
}

// The way goes from folder to Srv/bbs, from relative there to ../absolute, which is Srv/absolute,
// and from that to target.txt in the root. It mixes links to folders and files, and absolute and
// relative targets.
TEST_F(LinuxDosTest, AChainOfOwnLinksIsFollowedToItsEnd) {
  WriteHostFile(root / "target.txt", "old");
  fs::create_symlink(root / "target.txt", root / "Srv" / "absolute");
  fs::create_symlink("../absolute", root / "Srv" / "bbs" / "relative");
  fs::create_symlink("Srv/bbs", root / "folder");
  CreateThrough(DosName(root / "FOLDER" / "RELATIVE"), "new");
  EXPECT_EQ(ReadHostFile(root / "target.txt"), "new");
  dos->ChangeDirectory(DosName(root / "folder"));
  EXPECT_EQ(fs::canonical(fs::current_path()), root / "Srv" / "bbs");
}

TEST_F(LinuxDosTest, ALoopOfLinksEndsInsteadOfGoingRound) {
  fs::create_symlink("b", root / "a");
  fs::create_symlink("a", root / "b");
  // Caught by hand rather than with RunTimeErrorOf, because the system's text is checked as well
  // as the number.
  try {
    dos->CreateFile(DosName(root / "a"));
    ADD_FAILURE() << "a loop of links was opened";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 75);
    EXPECT_EQ(error.systemText, "Too many levels of symbolic links");
  }
  // A search in the folder that holds the loop ends too, and answers false for the missing name
  // instead of throwing.
  EXPECT_FALSE(dos->FindFirstOrdinaryFile(DosName(root / "c")));
}

TEST_F(LinuxDosTest, AnotherUsersLinkIsRefusedBeforeAnythingIsWritten) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "giving a link to another user needs root";
  }
  WriteHostFile(root / "secret", "root's own file");
  fs::create_symlink(root / "secret", root / "today.txt");
  // lchown changes the owner of the link itself; chown would follow it and give away the target.
  ASSERT_EQ(lchown((root / "today.txt").c_str(), 65534, 65534), 0);
  EXPECT_EQ(RunTimeErrorOf([&] { dos->CreateFile("TODAY.TXT"); }), 75);
  EXPECT_EQ(ReadHostFile(root / "secret"), "root's own file");
}

// One bulletin that exists before the run, with its DOS attributes, its mode and the error
// expected when it is created anew; 0 means that it is replaced.
struct ReadOnlyCase {
  const char* what;
  std::string dosAttributes;  // empty: none set
  fs::perms permissions;
  int number;
};

// GoogleTest finds this overload by the argument's type and uses it to print a failing case;
// otherwise it would print the bytes of the struct.
void PrintTo(const ReadOnlyCase& testCase, std::ostream* out) { *out << testCase.what; }

class ReadOnlyTest : public LinuxDosTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, AReadOnlyBulletinStaysUntouched) {
  const ReadOnlyCase& c = GetParam();
  WriteHostFile(root / "today.txt", "keep");
  if (!c.dosAttributes.empty() &&
      setxattr((root / "today.txt").c_str(), "user.DOSATTRIB", c.dosAttributes.data(),
               c.dosAttributes.size(), 0) != 0) {
    GTEST_SKIP() << "the file system refuses extended attributes";
  }
  // Comes after the attribute is set, since setting a user attribute needs write permission on the
  // file.
  fs::permissions(root / "today.txt", c.permissions);
  // Without the owner's write bit the system itself refuses everyone but root.
  const bool systemRefuses =
      (c.permissions & fs::perms::owner_write) == fs::perms::none && geteuid() != 0;
  // The table states what root sees. With the write bit for the group only, root gets 0, while any
  // other owner is refused by the system and gets 75.
  const int number = systemRefuses ? 75 : c.number;
  EXPECT_EQ(RunTimeErrorOf([&] { CreateThrough("TODAY.TXT", "new"); }), number) << c.what;
  // An error must leave the old content whole; only a run without one may show the new text.
  EXPECT_EQ(ReadHostFile(root / "today.txt"), number == 0 ? "new" : "keep") << c.what;
}

constexpr fs::perms READ_WRITE = fs::perms::owner_read | fs::perms::owner_write;
// Mode 444. The table adds the group's write bit to it to show that only the owner's bit decides.
constexpr fs::perms READ_ONLY =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// Only the lowest attribute bit means read-only: 0x21 is 0x20 plus 0x1 and refuses, 0x20 alone
// does not. The last row gives its length, 4 characters and 5 bytes after them, because the text
// would otherwise end at its first NUL.
INSTANTIATE_TEST_SUITE_P(
    Bulletins, ReadOnlyTest,
    ::testing::Values(
        ReadOnlyCase{"mode 444", "", READ_ONLY, 75},
        ReadOnlyCase{"write bit for the group only", "", READ_ONLY | fs::perms::group_write, 0},
        ReadOnlyCase{"DOS read-only", "0x1", READ_WRITE, 75},
        ReadOnlyCase{"DOS read-only and archive", "0x21", READ_WRITE, 75},
        ReadOnlyCase{"DOS archive only", "0x20", READ_WRITE, 0},
        ReadOnlyCase{"Samba's form", std::string("0x21\0\0\3\0\3", 9), READ_WRITE, 75}),
    bbs_testing::NameFromWhat());

// Plays a second run by holding the lock in this thread while another thread creates the bulletin.
// The run must wait without touching the file, finish once the lock is released, and remove the
// lock file.
TEST_F(LinuxDosTest, ABulletinIsWrittenOnlyOnceNoOtherRunHoldsTheRunsLock) {
  WriteHostFile(root / "today.txt", "another run's bulletin");
  struct stat folder {};
  ASSERT_EQ(stat(root.c_str(), &folder), 0);
  // The path depends on the bulletin's folder and the program name, so both must be the ones the
  // run uses; "kalendix" is the name the fixture gives to MakeLinuxDos.
  const std::optional<std::string> lockPath = RunLockPath(folder, "kalendix");
  if (!lockPath) GTEST_SKIP() << "the running user has no private folder for the runs' lock";
  const int holder = ::open(lockPath->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(holder, 0);
  // flock belongs to the open file description, so a lock taken through this descriptor also holds
  // up another open of the same file within this process.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  // These three are written by the run's thread and read by this one while it runs, hence atomic.
  std::atomic<bool> created = false;
  std::atomic<int> failedWith = 0;
  std::atomic<pid_t> runner = 0;
  std::thread run([&] {
    // The kernel's thread number, which names the thread's folder under /proc; it stays 0 until
    // the thread has started.
    runner = gettid();
    failedWith = RunTimeErrorOf([&] { CreateThrough("TODAY.TXT", "mine"); });
    created = failedWith == 0;
  });
  // Once the run pauses between its tries, it has found the lock held at least once. A run that
  // neither pauses nor ends within the bound fails the test instead of holding it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool paused = false;
  while (!created && failedWith == 0 && std::chrono::steady_clock::now() < deadline) {
    // 0 is no thread yet, so its state is not looked up before the number is known.
    if (runner != 0 && SleepsInTheKernel(runner)) {
      paused = true;
      break;
    }
    sched_yield();
  }
  // Only EXPECT is used between the start of the thread and its join. An ASSERT would leave the
  // function here and destroy a thread that can still be joined, which ends the whole program.
  EXPECT_TRUE(paused) << "the run did not wait for the lock (run-time error " << failedWith << ")";
  EXPECT_FALSE(created);
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "another run's bulletin");
  ::close(holder);  // releases the lock
  // The results are final only after the join; the lock was released just before it so that the
  // run can end.
  run.join();
  EXPECT_EQ(failedWith, 0);
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "mine");
  EXPECT_FALSE(fs::exists(*lockPath)) << "the run removes its lock file";
}

// A run that took its lock on the bulletin would wait here for a holder that never lets go. flock
// is advisory, so it does not stop a plain write or a rename.
TEST_F(LinuxDosTest, ALockOnTheBulletinItselfStopsNoRun) {
  WriteHostFile(root / "today.txt", "old");
  const int holder = ::open((root / "today.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  CreateThrough("TODAY.TXT", "new");
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "new");
  ::close(holder);
}

// The names in the folder that begin with a point: a new file's temporary name is one.
std::vector<std::string> HiddenNames(const fs::path& folder) {
  // The iterator leaves out "." and "..", so an empty list really means that no temporary file is
  // left. The order of the names is not fixed.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".")) {
      names.push_back(entry.path().filename());
    }
  }
  return names;
}

TEST_F(LinuxDosTest, TheBulletinIsReplacedBesideTheOldOneKeepingItsPermissionsAndAttributes) {
  WriteHostFile(root / "today.txt", "yesterday's bulletin, longer than today's");
  ASSERT_EQ(chmod((root / "today.txt").c_str(), 0640), 0);
  const std::string note = "kept";
  // Attributes are checked only where the file system takes them; the rest of the test runs either
  // way.
  const bool attributes =
      setxattr((root / "today.txt").c_str(), "user.note", note.data(), note.size(), 0) == 0;
  // An open descriptor keeps the old file alive after its name has passed to the new one, so its
  // content can still be read below.
  const int old = ::open((root / "today.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old, 0);
  const FileHandle handle = dos->CreateFile("TODAY.TXT");
  dos->Write(handle, "today's");
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "yesterday's bulletin, longer than today's")
      << "the name holds the old bulletin until the new one is whole";
  dos->Close(handle);
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "today's");
  // Opening this path reaches the file behind the descriptor, although no folder names it any
  // more.
  EXPECT_EQ(ReadHostFile("/proc/self/fd/" + std::to_string(old)),
            "yesterday's bulletin, longer than today's")
      << "the old file itself is never written";
  ::close(old);
  // Mode 640 as set above: a new file has to be given the mode of the one it replaces.
  EXPECT_EQ(fs::status(root / "today.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (attributes) {
    std::array<char, 16> value{};
    // getxattr returns the length of the value, and "kept" has 4 bytes.
    EXPECT_EQ(getxattr((root / "today.txt").c_str(), "user.note", value.data(), value.size()), 4);
    EXPECT_EQ(std::string(value.data(), 4), note);
  }
  EXPECT_TRUE(HiddenNames(root).empty());
}

// Mode 666 without the bits of 027 is 640. The umask holds for the whole process, so it is put
// back before anything is checked.
TEST_F(LinuxDosTest, ANewBulletinTakesItsModeFromTheUmask) {
  const mode_t before = umask(027);
  CreateThrough("NEW.TXT", "x");
  umask(before);
  EXPECT_EQ(fs::status(root / "NEW.TXT").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(LinuxDosTest, AFailedWriteLeavesTheOldBulletinWholeAndNoNewFile) {
  WriteHostFile(root / "today.txt", "yesterday's");
  // A file-size limit fails the write as a full disk would (EFBIG, 61).
  struct sigaction ignore {};
  // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the write
  // fail with EFBIG.
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &saved), 0);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit falls to 4 bytes, less than the 16 of the new bulletin. The hard limit
  // stays, since a process without privileges could not raise it again.
  const rlimit small{4, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int number = RunTimeErrorOf([&] { CreateThrough("TODAY.TXT", "today's bulletin"); });
  // Restored before the checks, because the limit holds for every file the process writes, a test
  // log included.
  setrlimit(RLIMIT_FSIZE, &limit);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(number, 61);
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "yesterday's");
  EXPECT_TRUE(HiddenNames(root).empty());
}

// A temporary name is a point, the bulletin's name, ".new-" and six more characters. Only
// leftovers of the file being created may go; the one of other.txt could belong to a run still at
// work.
TEST_F(LinuxDosTest, WhatAKilledRunLeftBesideTheBulletinIsRemoved) {
  WriteHostFile(root / "today.txt", "old");
  WriteHostFile(root / ".today.txt.new-Ab12Cd", "half a bulle");
  WriteHostFile(root / ".other.txt.new-Ab12Cd", "another file's");
  CreateThrough("TODAY.TXT", "new");
  EXPECT_EQ(HiddenNames(root), std::vector<std::string>{".other.txt.new-Ab12Cd"});
}

TEST_F(LinuxDosTest, AnUnfinishedBulletinLeavesTheNameAsItWas) {
  WriteHostFile(root / "today.txt", "old");
  {
    // An object of its own, so that it is destroyed with the file still open before the checks
    // run; the fixture's `dos` lives on until the test is over.
    const std::unique_ptr<Dos> run = MakeLinuxDos(0, nullptr, "kalendix");
    run->Write(run->CreateFile("TODAY.TXT"), "half");
  }  // ended without Close, as after a run-time error
  EXPECT_EQ(ReadHostFile(root / "today.txt"), "old");
  EXPECT_TRUE(HiddenNames(root).empty());
}

TEST_F(LinuxDosTest, AFolderThatCanOnlyBeSearchedAndWrittenStillTakesTheBulletin) {
  WriteHostFile(root / "Srv" / "today.txt", "old");
  // Without read permission the folder can be entered and changed but not listed. The file is
  // therefore named in its exact spelling, while SRV can still be found in any case because `root`
  // is readable.
  fs::permissions(root / "Srv", fs::perms::owner_write | fs::perms::owner_exec);
  const int number = RunTimeErrorOf([&] { CreateThrough("SRV\\today.txt", "new"); });
  // Given back before the checks, as TearDown must be able to list the folder to delete it.
  fs::permissions(root / "Srv", fs::perms::owner_all);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(ReadHostFile(root / "Srv" / "today.txt"), "new");
}

// A hard link to a symbolic link: the link itself gets a second name.
TEST_F(LinuxDosTest, ALinkWithTwoNamesIsFollowedOnlyByItsOwnerNeverByRoot) {
  WriteHostFile(root / "target.txt", "old");
  fs::create_symlink(root / "target.txt", root / "link");
  // Without AT_SYMLINK_FOLLOW linkat gives the link itself a second name, not its target. The
  // owner of a link does not show who made such a second name.
  ASSERT_EQ(linkat(AT_FDCWD, (root / "link").c_str(), AT_FDCWD, (root / "today.txt").c_str(), 0),
            0);
  const int number = RunTimeErrorOf([&] { CreateThrough("TODAY.TXT", "new"); });
  // The same call has two outcomes: root gets 75 and the target stays old, while the link's own
  // owner has it followed as usual.
  if (geteuid() == 0) {
    EXPECT_EQ(number, 75);
    EXPECT_EQ(ReadHostFile(root / "target.txt"), "old");
  } else {
    EXPECT_EQ(number, 0);
    EXPECT_EQ(ReadHostFile(root / "target.txt"), "new");
  }
}

// Two files compete for one DOS name. The tail turns the typed UTF-8 name into code page 437
// bytes, and those bytes are also the literal name of the second file.
TEST_F(LinuxDosTest, TheConfigurationNameAsTypedComesBeforeItsCodePage437Bytes) {
  WriteHostFile(root / "täglich.cfg", "typed");
  WriteHostFile(root / "t\x84glich.cfg", "its code page 437 twin");
  std::array<char*, 3> argv = {const_cast<char*>("kalendix"), const_cast<char*>("täglich.cfg"),
                               nullptr};
  // Replaces the fixture's object, so that ReadThrough uses the one that knows the typed argument.
  dos = MakeLinuxDos(2, argv.data(), "kalendix");
  const std::string name = dos->CommandTail();
  EXPECT_TRUE(dos->FindFirstOrdinaryFile(name));
  EXPECT_EQ(ReadThrough(name), "typed");
  dos = MakeLinuxDos(0, nullptr, "kalendix");
  // With the same bytes but no command line, the entry that has exactly these bytes wins.
  EXPECT_EQ(ReadThrough(name), "its code page 437 twin") << "a name that was not typed";
}

TEST_F(LinuxDosTest, TheStartDirectoryIsReenteredThroughItsHandle) {
  fs::create_directories(root / "start");
  fs::current_path(root / "start");
  // Made only after entering the folder, as the start directory is the one current at this moment.
  const std::unique_ptr<Dos> started = MakeLinuxDos(0, nullptr, "kalendix");
  const std::string reported = "C:\\" + started->CurrentDirectory();
  started->ChangeDirectory(DosName(root / "Srv"));
  fs::rename(root / "start", root / "moved");  // the reported path leads nowhere now
  started->ChangeDirectory(reported);
  // The reported text no longer names an existing folder, so only something held open since the
  // start can lead back, and it follows the rename.
  EXPECT_EQ(fs::current_path(), root / "moved");
}

TEST_F(LinuxDosTest, AStartDirectoryWithoutAPathIsStillReenteredThroughItsHandle) {
  fs::create_directories(root / "start");
  fs::current_path(root / "start");
  const std::unique_ptr<Dos> started = MakeLinuxDos(0, nullptr, "kalendix");
  fs::remove(root / "start");  // getcwd fails from now on
  // This call must not fail although the directory has no path any more, and ChangeDirectory must
  // accept whatever text it gave.
  const std::string reported = "C:\\" + started->CurrentDirectory();
  started->ChangeDirectory(DosName(root / "Srv"));
  started->ChangeDirectory(reported);
  struct stat current {};
  ASSERT_EQ(stat(".", &current), 0);
  // A link count of 0 marks a directory that has been removed but is still in use.
  EXPECT_EQ(current.st_nlink, 0u);  // back in the removed directory
  fs::current_path(root);
}

// Host names are UTF-8 and DOS names are code page 437 bytes, so a match needs both the conversion
// and the fold of case.
TEST_F(LinuxDosTest, NamesMatchUnderTheCodePageFold) {
  for (const char* name : {"ÄRGER", "æble", "Øl", "århus"}) {
    fs::create_directories(root / "Srv" / name);
  }
  WriteHostFile(root / "Srv" / "täglich.cfg", "x");
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("SRV\\T\x8EGLICH.CFG"));  // TÄGLICH.CFG
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("SRV\\T\x8E*.CFG"));
  dos->ChangeDirectory("SRV\\\x84RGER");  // ärger
  EXPECT_EQ(fs::current_path(), root / "Srv" / "ÄRGER");
  // Each name goes up from the folder entered before it, so the order matters and the last one,
  // århus, is where the test ends. The first literal is split because B is a hex digit and would
  // be taken into the escape \x91. Ø is given as its two UTF-8 bytes.
  for (const char* dosName : {"C:..\\\x91"
                              "BLE",
                              "C:..\\\xC3\x98L", "C:..\\\x8FRHUS"}) {  // æBLE, ØL, ÅRHUS
    EXPECT_EQ(RunTimeErrorOf([&] { dos->ChangeDirectory(dosName); }), 0) << dosName;
  }
  EXPECT_EQ(fs::current_path(), root / "Srv" / "århus");
}

TEST_F(LinuxDosTest, TheCommandTailArrivesAsCodePage437) {
  // The argument holds ä as two UTF-8 bytes, and the tail gives it as the single byte 84.
  std::array<char*, 3> argv = {const_cast<char*>("kalendix"), const_cast<char*>("täglich.cfg"),
                               nullptr};
  EXPECT_EQ(MakeLinuxDos(2, argv.data(), "kalendix")->CommandTail(), "t\x84glich.cfg");
}

TEST_F(LinuxDosTest, EveryByteIsWrittenAndReadBack) {
  std::string bytes;
  // The cast keeps the low 8 bits, so every byte value comes three times. NUL, line ends and the
  // DOS end-of-file byte must pass untranslated.
  for (int i = 0; i < 3 * 256; ++i) {
    bytes.push_back(static_cast<char>(i));
  }
  CreateThrough("all.bin", bytes);
  EXPECT_EQ(ReadHostFile(root / "all.bin"), bytes);
  EXPECT_EQ(ReadThrough("ALL.BIN"), bytes);
}

TEST_F(LinuxDosTest, ReadGivesFewerBytesAtTheEndThenNone) {
  WriteHostFile(root / "five", "12345");
  const FileHandle handle = dos->OpenForReading("FIVE");
  std::array<std::uint8_t, 4> buffer{};
  EXPECT_EQ(dos->Read(handle, buffer), 4u);
  // Of the 5 bytes only one is left: it overwrites the first place of the buffer, and the count
  // tells how much of the buffer is new.
  EXPECT_EQ(dos->Read(handle, buffer), 1u);
  EXPECT_EQ(buffer[0], '5');
  EXPECT_EQ(dos->Read(handle, buffer), 0u);
  dos->Close(handle);
}

// struct tm counts years from 1900 and months from 0, so both are shifted; the weekday needs no
// shift, as both count from Sunday as 0.
TEST_F(LinuxDosTest, DateIsTheLocalDateOfNow) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const DosDate date = dos->GetDate();
  EXPECT_EQ(date.year, local.tm_year + 1900);
  EXPECT_EQ(date.month, local.tm_mon + 1);
  EXPECT_EQ(date.day, local.tm_mday);
  EXPECT_EQ(date.weekday, local.tm_wday);
}

// findFirstOrdinaryFile on one kind of entry each.
class FindFirstTest : public LinuxDosTest {
 protected:
  // Sets user.DOSATTRIB; false when the file system refuses extended attributes.
  bool SetDosAttributes(const fs::path& path, const std::string& value) {
    // The length is passed along, so a value with NUL bytes is stored whole.
    return setxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
  }
};

TEST_F(FindFirstTest, FindsOrdinaryFilesInAnyCaseAndSpelling) {
  WriteHostFile(root / "Srv" / "bbs" / "my.cfg", "x");
  EXPECT_TRUE(dos->FindFirstOrdinaryFile(DosName(root / "Srv" / "bbs" / "my.cfg")));
  EXPECT_TRUE(dos->FindFirstOrdinaryFile(DosName(root) + "\\SRV\\BBS\\MY.CFG"));
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("c:" + (root / "srv" / "bbs" / "MY.cfg").string()));
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("SRV\\BBS\\MY.CFG"));
  // The file lies in Srv\bbs, not in the current directory, and no other folder is searched for
  // it.
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("MY.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("D:" + (root / "Srv" / "bbs" / "my.cfg").string()));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile(DosName(root / "nodir" / "my.cfg")));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile(""));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile(DosName(root) + "\\"));
  // Cut at its NUL, this name would lead to the existing file; it must be refused as a whole
  // instead.
  EXPECT_FALSE(dos->FindFirstOrdinaryFile(std::string("SRV\\BBS\\MY.CFG\0x", 17)));
}

// A link counts as what it leads to: one to a file is found, while one to a folder or to nothing
// is not. Devices, FIFOs and folders give false rather than an error.
TEST_F(FindFirstTest, OnlyRegularFilesCount) {
  WriteHostFile(root / "file.cfg", "x");
  fs::create_directory(root / "dir.cfg");
  ASSERT_EQ(mkfifo((root / "fifo.cfg").c_str(), 0600), 0);
  fs::create_symlink(root / "file.cfg", root / "link.cfg");
  fs::create_symlink(root / "dir.cfg", root / "dirlink.cfg");
  fs::create_symlink(root / "missing", root / "dangling.cfg");
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("FILE.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("DIR.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("FIFO.CFG"));
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("LINK.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("DIRLINK.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("DANGLING.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("C:\\dev\\null"));
}

// The leading point hides a file even when its full name is asked for, not only from a wildcard.
TEST_F(FindFirstTest, DotFilesAreHidden) {
  WriteHostFile(root / ".kalendix.cfg", "x");
  EXPECT_FALSE(dos->FindFirstOrdinaryFile(".KALENDIX.CFG"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("*.CFG"));
}

// Carries its own length, because one value holds NUL bytes at which a C string would end.
struct AttributeCase {
  const char* value;
  std::size_t length;
  bool ordinary;
};

class DosAttributeTest : public FindFirstTest,
                         public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(DosAttributeTest, HiddenAndSystemBitsHideTheFile) {
  WriteHostFile(root / "KALENDIX.CFG", "x");
  if (!SetDosAttributes(root / "KALENDIX.CFG", std::string(GetParam().value, GetParam().length))) {
    GTEST_SKIP() << "the file system refuses extended attributes";
  }
  EXPECT_EQ(dos->FindFirstOrdinaryFile("KALENDIX.CFG"), GetParam().ordinary);
  // The wildcard search finds its file by going through the folder, and must judge the attributes
  // as the exact name does.
  EXPECT_EQ(dos->FindFirstOrdinaryFile("KAL*.*"), GetParam().ordinary);
}

// Hidden is 0x2 and system 0x4, so 0x26 holds both beside the archive bit 0x20. A value that is no
// number, such as "junk", hides nothing.
INSTANTIATE_TEST_SUITE_P(
    Attributes, DosAttributeTest,
    ::testing::Values(AttributeCase{"0x2", 3, false},   // hidden
                      AttributeCase{"0x4", 3, false},   // system
                      AttributeCase{"0x22", 4, false},  // hidden, archive
                      AttributeCase{"0x20", 4, true},   // archive only
                      AttributeCase{"0x1", 3, true},    // read-only
                      AttributeCase{"0x0", 3, true},
                      AttributeCase{"0x26\0\0\3\0\3", 9, false},  // Samba: text, NUL, binary
                      AttributeCase{"junk", 4, true}),
    [](const auto& testCase) {
      return bbs_testing::CaseName(std::string(testCase.param.value, testCase.param.length));
    });

// Linux allows no user attributes on a symbolic link itself, so they have to be read from the file
// at its end.
TEST_F(FindFirstTest, AttributesOfALinkAreThoseOfItsTarget) {
  WriteHostFile(root / "target", "x");
  fs::create_symlink(root / "target", root / "LINK.CFG");
  if (!SetDosAttributes(root / "target", "0x2")) {
    GTEST_SKIP() << "the file system refuses extended attributes";
  }
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("LINK.CFG"));
}

TEST_F(FindFirstTest, WildcardsMatchOnlyOrdinaryFilesCaseInsensitively) {
  // A folder that fits the pattern must be passed over, neither counted as a match nor allowed to
  // end the search.
  fs::create_directory(root / "conf.cfg");
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("*.CFG"));
  WriteHostFile(root / "kalendix.Cfg", "x");
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("*.CFG"));
  EXPECT_TRUE(dos->FindFirstOrdinaryFile("KAL?NDIX.CFG"));
  EXPECT_TRUE(dos->FindFirstOrdinaryFile(DosName(root) + "\\K*.*"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("*.TXT"));
  EXPECT_FALSE(dos->FindFirstOrdinaryFile("S*\\*.CFG"));  // wildcards only in the last component
}

}  // namespace
}  // namespace platform
