// SPDX-License-Identifier: GPL-2.0-or-later
// The Linux DOS services on real files in a temporary directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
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
#include "tests/support/case_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string readHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeHostFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// True while thread `tid` of this process sleeps in the kernel, as between two tries for a lock.
bool sleepsInTheKernel(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/syscall");
  long number = -1;
  in >> number;
  return number == SYS_nanosleep || number == SYS_clock_nanosleep;
}

// The DOS spelling of a host path: C: and backslashes.
std::string dosName(const fs::path& path) {
  std::string name = "C:" + path.string();
  for (char& c : name) {
    if (c == '/') {
      c = '\\';
    }
  }
  return name;
}

int runTimeErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

class LinuxDosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalendix-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    startDirectory = fs::current_path();
    fs::create_directories(root / "Srv" / "bbs");
    fs::current_path(root);
  }
  void TearDown() override {
    fs::current_path(startDirectory);
    fs::remove_all(root);
  }

  std::string readThrough(const std::string& name) {
    const FileHandle handle = dos->openForReading(name);
    std::string bytes;
    std::array<std::uint8_t, 7> buffer{};
    while (const std::size_t n = dos->read(handle, buffer)) {
      bytes.append(reinterpret_cast<const char*>(buffer.data()), n);
    }
    dos->close(handle);
    return bytes;
  }

  void createThrough(const std::string& name, const std::string& bytes) {
    const FileHandle handle = dos->createFile(name);
    dos->write(handle, bytes);
    dos->close(handle);
  }

  fs::path root;
  fs::path startDirectory;
  std::unique_ptr<Dos> dos = makeLinuxDos(0, nullptr);
};

TEST(LinuxDosCommandTail, JoinsTheArgumentsWithSingleBlanks) {
  std::array<char*, 4> argv = {const_cast<char*>("kalendix"), const_cast<char*>("  my.cfg"),
                               const_cast<char*>("b"), nullptr};
  EXPECT_EQ(makeLinuxDos(3, argv.data())->commandTail(), "  my.cfg b");
  EXPECT_EQ(makeLinuxDos(1, argv.data())->commandTail(), "");
}

TEST_F(LinuxDosTest, CreatedFileKeepsItsSpellingAndIsFoundInAnyCase) {
  createThrough(dosName(root / "Srv" / "bbs" / "Today.Txt"), "hello");
  EXPECT_EQ(readHostFile(root / "Srv" / "bbs" / "Today.Txt"), "hello");
  EXPECT_EQ(readThrough(dosName(root) + "\\SRV\\BBS\\TODAY.TXT"), "hello");
  EXPECT_EQ(readThrough(dosName(root) + "/srv/BBS/today.txt"), "hello");
}

TEST_F(LinuxDosTest, CreatingAnExistingFileInOtherCaseTruncatesThatFile) {
  writeHostFile(root / "today.txt", "an older and longer bulletin");
  createThrough(dosName(root) + "\\TODAY.TXT", "new");
  EXPECT_EQ(readHostFile(root / "today.txt"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()),
            2);  // Srv and today.txt
}

TEST_F(LinuxDosTest, TheExactSpellingWinsOverACaseInsensitiveMatch) {
  writeHostFile(root / "a.cfg", "lower");
  writeHostFile(root / "A.CFG", "upper");
  EXPECT_EQ(readThrough("a.cfg"), "lower");
  EXPECT_EQ(readThrough("A.CFG"), "upper");
  EXPECT_EQ(readThrough("A.cfg"), "upper");  // no exact entry: the first match in byte order
}

TEST_F(LinuxDosTest, RelativeNamesStartInTheCurrentDirectory) {
  writeHostFile(root / "Srv" / "bbs" / "x.cfg", "relative");
  EXPECT_EQ(readThrough("SRV\\BBS\\X.CFG"), "relative");
  dos->changeDirectory("srv/BBS");
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
  EXPECT_EQ(readThrough("X.CFG"), "relative");
  EXPECT_EQ(readThrough("..\\BBS\\X.CFG"), "relative");
}

TEST_F(LinuxDosTest, ChangeDirectoryAcceptsDriveCAndBothSeparators) {
  dos->changeDirectory(dosName(root / "Srv" / "bbs"));
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
  dos->changeDirectory(dosName(root));
  dos->changeDirectory("c:" + (root / "srv" / "BBS").string());
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
  dos->changeDirectory("C:\\");
  EXPECT_EQ(fs::current_path(), fs::path("/"));
  EXPECT_EQ(dos->currentDirectory(), "");
}

TEST_F(LinuxDosTest, CurrentDirectoryHasBackslashesAndNoLeadingOne) {
  fs::current_path(root / "Srv" / "bbs");
  std::string expected = (root / "Srv" / "bbs").string().substr(1);
  for (char& c : expected) {
    if (c == '/') {
      c = '\\';
    }
  }
  EXPECT_EQ(dos->currentDirectory(), expected);
  dos->changeDirectory("C:\\" + dos->currentDirectory());
  EXPECT_EQ(fs::current_path(), root / "Srv" / "bbs");
}

TEST_F(LinuxDosTest, TheReportedDirectoryIsReenteredWhateverItsHostName) {
  for (const char* name : {"we?ird", "st*r", "back\\slash"}) {
    fs::create_directories(root / name);
    fs::current_path(root / name);
    const std::string reported = "C:\\" + dos->currentDirectory();
    fs::current_path(root);
    dos->changeDirectory(reported);
    EXPECT_EQ(fs::current_path(), root / name) << name;
  }
}

TEST_F(LinuxDosTest, OnlyDriveCCanBeSelected) {
  EXPECT_EQ(dos->currentDrive(), 2);
  dos->selectDrive(3);
  EXPECT_EQ(dos->currentDrive(), 2);
  dos->selectDrive(0);
  EXPECT_EQ(dos->currentDrive(), 2);
  dos->selectDrive(2);
  EXPECT_EQ(dos->currentDrive(), 2);
}

struct FailureCase {
  const char* what;
  std::function<void(Dos&, const fs::path&)> action;
  int number;
};

class LinuxDosFailureTest : public LinuxDosTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LinuxDosFailureTest, FailsWithTheRunTimeError) {
  writeHostFile(root / "file", "x");
  fs::create_directory(root / "dir");
  const fs::path before = fs::current_path();
  EXPECT_EQ(runTimeErrorOf([&] { GetParam().action(*dos, root); }), GetParam().number)
      << GetParam().what;
  EXPECT_EQ(fs::current_path(), before);
}

INSTANTIATE_TEST_SUITE_P(Failures, LinuxDosFailureTest,
                         ::testing::Values(FailureCase{"open a missing file",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.openForReading(dosName(r / "none"));
                                                       },
                                                       53},
                                           FailureCase{"open in a missing directory",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.openForReading(
                                                             dosName(r / "nodir" / "f"));
                                                       },
                                                       76},
                                           FailureCase{"open below a file",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.openForReading(
                                                             dosName(r / "file" / "f"));
                                                       },
                                                       76},
                                           FailureCase{"open a directory",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.openForReading(dosName(r / "dir"));
                                                       },
                                                       75},
                                           FailureCase{"open on drive D:",
                                                       [](Dos& d, const fs::path&) {
                                                         d.openForReading("D:\\file");
                                                       },
                                                       76},
                                           FailureCase{"open a wildcard",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.openForReading(dosName(r / "fil?"));
                                                       },
                                                       64},
                                           FailureCase{"create a directory",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.createFile(dosName(r / "dir"));
                                                       },
                                                       75},
                                           FailureCase{"create in a missing directory",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.createFile(dosName(r / "nodir" / "f"));
                                                       },
                                                       76},
                                           FailureCase{"create with no name",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.createFile(dosName(r) + "\\");
                                                       },
                                                       64},
                                           FailureCase{
                                               "create an empty name",
                                               [](Dos& d, const fs::path&) { d.createFile(""); },
                                               64},
                                           FailureCase{"create a wildcard",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.createFile(dosName(r / "*.txt"));
                                                       },
                                                       64},
                                           FailureCase{"create with a NUL",
                                                       [](Dos& d, const fs::path&) {
                                                         d.createFile(std::string("a\0b", 3));
                                                       },
                                                       64},
                                           FailureCase{"create through a wildcard directory",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.createFile(dosName(r / "d?r" / "f"));
                                                       },
                                                       76},
                                           FailureCase{
                                               "create on drive D:",
                                               [](Dos& d,
                                                  const fs::path&) { d.createFile("D:\\x"); },
                                               76},
                                           FailureCase{"change to a missing directory",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.changeDirectory(dosName(r / "nodir"));
                                                       },
                                                       76},
                                           FailureCase{"change to a file",
                                                       [](Dos& d, const fs::path& r) {
                                                         d.changeDirectory(dosName(r / "file"));
                                                       },
                                                       76},
                                           FailureCase{
                                               "change to D:",
                                               [](Dos& d,
                                                  const fs::path&) { d.changeDirectory("D:\\x"); },
                                               76},
                                           FailureCase{
                                               "change to an empty name",
                                               [](Dos& d, const fs::path&) {
                                                 d.changeDirectory("");
                                               },
                                               76},
                                           FailureCase{
                                               "change through a wildcard",
                                               [](Dos& d, const fs::path& r) {
                                                 d.changeDirectory(dosName(r / "d*"));
                                               },
                                               76},
                                           FailureCase{"write to a full disk",
                                                       [](Dos& d, const fs::path&) {
                                                         const FileHandle h =
                                                             d.createFile("C:\\dev\\full");
                                                         d.write(h, "bulletin");
                                                       },
                                                       61}),
                         bbs_testing::NameFromWhat());

TEST_F(LinuxDosTest, CreatingAFifoWithoutReaderFailsInsteadOfWaiting) {
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(runTimeErrorOf([&] { dos->createFile(dosName(root / "fifo")); }), 71);
}

TEST_F(LinuxDosTest, ReadingAFifoIsRefusedInsteadOfWaiting) {
  ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(runTimeErrorOf([&] { dos->openForReading(dosName(root / "fifo")); }), 75);
}

TEST_F(LinuxDosTest, ADanglingLinkCreatesNoFileElsewhere) {
  fs::create_symlink(root / "elsewhere", root / "link");
  EXPECT_NE(runTimeErrorOf([&] { dos->createFile(dosName(root / "link")); }), 0);
  EXPECT_FALSE(fs::exists(root / "elsewhere"));
}

TEST_F(LinuxDosTest, AReadOnlyFileCannotBeCreatedAnew) {
  writeHostFile(root / "ro.txt", "keep");
  fs::permissions(root / "ro.txt", fs::perms::owner_read);
  EXPECT_EQ(runTimeErrorOf([&] { dos->createFile(dosName(root / "ro.txt")); }), 75);
  EXPECT_EQ(readHostFile(root / "ro.txt"), "keep");
}

TEST_F(LinuxDosTest, TheRunningUsersOwnLinkIsFollowed) {
  writeHostFile(root / "Srv" / "target.txt", "old and longer");
  fs::create_symlink("../target.txt", root / "Srv" / "bbs" / "today.txt");
  createThrough(dosName(root / "Srv" / "bbs" / "TODAY.TXT"), "new");
  EXPECT_EQ(readHostFile(root / "Srv" / "target.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(root / "Srv" / "bbs" / "today.txt"));
}

TEST_F(LinuxDosTest, AChainOfOwnLinksIsFollowedToItsEnd) {
  writeHostFile(root / "target.txt", "old");
  fs::create_symlink(root / "target.txt", root / "Srv" / "absolute");
  fs::create_symlink("../absolute", root / "Srv" / "bbs" / "relative");
  fs::create_symlink("Srv/bbs", root / "folder");
  createThrough(dosName(root / "FOLDER" / "RELATIVE"), "new");
  EXPECT_EQ(readHostFile(root / "target.txt"), "new");
  dos->changeDirectory(dosName(root / "folder"));
  EXPECT_EQ(fs::canonical(fs::current_path()), root / "Srv" / "bbs");
}

TEST_F(LinuxDosTest, ALoopOfLinksEndsInsteadOfGoingRound) {
  fs::create_symlink("b", root / "a");
  fs::create_symlink("a", root / "b");
  try {
    dos->createFile(dosName(root / "a"));
    ADD_FAILURE() << "a loop of links was opened";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, 75);
    EXPECT_EQ(error.systemText, "Too many levels of symbolic links");
  }
  EXPECT_FALSE(dos->findFirstOrdinaryFile(dosName(root / "c")));
}

TEST_F(LinuxDosTest, AnotherUsersLinkIsRefusedBeforeAnythingIsWritten) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "giving a link to another user needs root";
  }
  writeHostFile(root / "secret", "root's own file");
  fs::create_symlink(root / "secret", root / "today.txt");
  ASSERT_EQ(lchown((root / "today.txt").c_str(), 65534, 65534), 0);
  EXPECT_EQ(runTimeErrorOf([&] { dos->createFile("TODAY.TXT"); }), 75);
  EXPECT_EQ(readHostFile(root / "secret"), "root's own file");
}

struct ReadOnlyCase {
  const char* what;
  std::string dosAttributes;  // empty: none set
  fs::perms permissions;
  int number;
};

void PrintTo(const ReadOnlyCase& testCase, std::ostream* out) { *out << testCase.what; }

class ReadOnlyTest : public LinuxDosTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, AReadOnlyBulletinStaysUntouched) {
  const ReadOnlyCase& c = GetParam();
  writeHostFile(root / "today.txt", "keep");
  if (!c.dosAttributes.empty() &&
      setxattr((root / "today.txt").c_str(), "user.DOSATTRIB", c.dosAttributes.data(),
               c.dosAttributes.size(), 0) != 0) {
    GTEST_SKIP() << "the file system refuses extended attributes";
  }
  fs::permissions(root / "today.txt", c.permissions);
  // Without the owner's write bit the system itself refuses everyone but root.
  const bool systemRefuses =
      (c.permissions & fs::perms::owner_write) == fs::perms::none && geteuid() != 0;
  const int number = systemRefuses ? 75 : c.number;
  EXPECT_EQ(runTimeErrorOf([&] { createThrough("TODAY.TXT", "new"); }), number) << c.what;
  EXPECT_EQ(readHostFile(root / "today.txt"), number == 0 ? "new" : "keep") << c.what;
}

constexpr fs::perms READ_WRITE = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms READ_ONLY =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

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

TEST_F(LinuxDosTest, ABulletinIsCutOnlyOnceNoOtherProcessHoldsItsLock) {
  writeHostFile(root / "today.txt", "another run's bulletin");
  const int holder = ::open((root / "today.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  std::atomic<bool> created = false;
  std::atomic<pid_t> runner = 0;
  std::thread run([&] {
    runner = gettid();
    createThrough("TODAY.TXT", "mine");
    created = true;
  });
  // Once the run pauses between its tries, it has found the lock held at least once.
  while (!created && (runner == 0 || !sleepsInTheKernel(runner))) sched_yield();
  EXPECT_FALSE(created);
  EXPECT_EQ(readHostFile(root / "today.txt"), "another run's bulletin");
  ::close(holder);  // releases the lock
  run.join();
  EXPECT_EQ(readHostFile(root / "today.txt"), "mine");
}

TEST_F(LinuxDosTest, TheStartDirectoryIsReenteredThroughItsHandle) {
  fs::create_directories(root / "start");
  fs::current_path(root / "start");
  const std::unique_ptr<Dos> started = makeLinuxDos(0, nullptr);
  const std::string reported = "C:\\" + started->currentDirectory();
  started->changeDirectory(dosName(root / "Srv"));
  fs::rename(root / "start", root / "moved");  // the reported path leads nowhere now
  started->changeDirectory(reported);
  EXPECT_EQ(fs::current_path(), root / "moved");
}

TEST_F(LinuxDosTest, AStartDirectoryWithoutAPathIsStillReenteredThroughItsHandle) {
  fs::create_directories(root / "start");
  fs::current_path(root / "start");
  const std::unique_ptr<Dos> started = makeLinuxDos(0, nullptr);
  fs::remove(root / "start");  // getcwd fails from now on
  const std::string reported = "C:\\" + started->currentDirectory();
  started->changeDirectory(dosName(root / "Srv"));
  started->changeDirectory(reported);
  struct stat current {};
  ASSERT_EQ(stat(".", &current), 0);
  EXPECT_EQ(current.st_nlink, 0u);  // back in the removed directory
  fs::current_path(root);
}

TEST_F(LinuxDosTest, NamesMatchUnderTheCodePageFold) {
  for (const char* name : {"ÄRGER", "æble", "Øl", "århus"}) {
    fs::create_directories(root / "Srv" / name);
  }
  writeHostFile(root / "Srv" / "täglich.cfg", "x");
  EXPECT_TRUE(dos->findFirstOrdinaryFile("SRV\\T\x8EGLICH.CFG"));  // TÄGLICH.CFG
  EXPECT_TRUE(dos->findFirstOrdinaryFile("SRV\\T\x8E*.CFG"));
  dos->changeDirectory("SRV\\\x84RGER");  // ärger
  EXPECT_EQ(fs::current_path(), root / "Srv" / "ÄRGER");
  for (const char* dosName : {"C:..\\\x91"
                              "BLE",
                              "C:..\\\xC3\x98L", "C:..\\\x8FRHUS"}) {  // æBLE, ØL, ÅRHUS
    EXPECT_EQ(runTimeErrorOf([&] { dos->changeDirectory(dosName); }), 0) << dosName;
  }
  EXPECT_EQ(fs::current_path(), root / "Srv" / "århus");
}

TEST_F(LinuxDosTest, TheCommandTailArrivesAsCodePage437) {
  std::array<char*, 3> argv = {const_cast<char*>("kalendix"), const_cast<char*>("täglich.cfg"),
                               nullptr};
  EXPECT_EQ(makeLinuxDos(2, argv.data())->commandTail(), "t\x84glich.cfg");
}

TEST_F(LinuxDosTest, EveryByteIsWrittenAndReadBack) {
  std::string bytes;
  for (int i = 0; i < 3 * 256; ++i) {
    bytes.push_back(static_cast<char>(i));
  }
  createThrough("all.bin", bytes);
  EXPECT_EQ(readHostFile(root / "all.bin"), bytes);
  EXPECT_EQ(readThrough("ALL.BIN"), bytes);
}

TEST_F(LinuxDosTest, ReadGivesFewerBytesAtTheEndThenNone) {
  writeHostFile(root / "five", "12345");
  const FileHandle handle = dos->openForReading("FIVE");
  std::array<std::uint8_t, 4> buffer{};
  EXPECT_EQ(dos->read(handle, buffer), 4u);
  EXPECT_EQ(dos->read(handle, buffer), 1u);
  EXPECT_EQ(buffer[0], '5');
  EXPECT_EQ(dos->read(handle, buffer), 0u);
  dos->close(handle);
}

TEST_F(LinuxDosTest, DateIsTheLocalDateOfNow) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const DosDate date = dos->getDate();
  EXPECT_EQ(date.year, local.tm_year + 1900);
  EXPECT_EQ(date.month, local.tm_mon + 1);
  EXPECT_EQ(date.day, local.tm_mday);
  EXPECT_EQ(date.weekday, local.tm_wday);
}

// findFirstOrdinaryFile on one kind of entry each.
class FindFirstTest : public LinuxDosTest {
 protected:
  // Sets user.DOSATTRIB; false when the file system refuses extended attributes.
  bool setDosAttributes(const fs::path& path, const std::string& value) {
    return setxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
  }
};

TEST_F(FindFirstTest, FindsOrdinaryFilesInAnyCaseAndSpelling) {
  writeHostFile(root / "Srv" / "bbs" / "my.cfg", "x");
  EXPECT_TRUE(dos->findFirstOrdinaryFile(dosName(root / "Srv" / "bbs" / "my.cfg")));
  EXPECT_TRUE(dos->findFirstOrdinaryFile(dosName(root) + "\\SRV\\BBS\\MY.CFG"));
  EXPECT_TRUE(dos->findFirstOrdinaryFile("c:" + (root / "srv" / "bbs" / "MY.cfg").string()));
  EXPECT_TRUE(dos->findFirstOrdinaryFile("SRV\\BBS\\MY.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("MY.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("D:" + (root / "Srv" / "bbs" / "my.cfg").string()));
  EXPECT_FALSE(dos->findFirstOrdinaryFile(dosName(root / "nodir" / "my.cfg")));
  EXPECT_FALSE(dos->findFirstOrdinaryFile(""));
  EXPECT_FALSE(dos->findFirstOrdinaryFile(dosName(root) + "\\"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile(std::string("SRV\\BBS\\MY.CFG\0x", 17)));
}

TEST_F(FindFirstTest, OnlyRegularFilesCount) {
  writeHostFile(root / "file.cfg", "x");
  fs::create_directory(root / "dir.cfg");
  ASSERT_EQ(mkfifo((root / "fifo.cfg").c_str(), 0600), 0);
  fs::create_symlink(root / "file.cfg", root / "link.cfg");
  fs::create_symlink(root / "dir.cfg", root / "dirlink.cfg");
  fs::create_symlink(root / "missing", root / "dangling.cfg");
  EXPECT_TRUE(dos->findFirstOrdinaryFile("FILE.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("DIR.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("FIFO.CFG"));
  EXPECT_TRUE(dos->findFirstOrdinaryFile("LINK.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("DIRLINK.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("DANGLING.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("C:\\dev\\null"));
}

TEST_F(FindFirstTest, DotFilesAreHidden) {
  writeHostFile(root / ".kalendix.cfg", "x");
  EXPECT_FALSE(dos->findFirstOrdinaryFile(".KALENDIX.CFG"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("*.CFG"));
}

struct AttributeCase {
  const char* value;
  std::size_t length;
  bool ordinary;
};

class DosAttributeTest : public FindFirstTest,
                         public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(DosAttributeTest, HiddenAndSystemBitsHideTheFile) {
  writeHostFile(root / "KALENDIX.CFG", "x");
  if (!setDosAttributes(root / "KALENDIX.CFG", std::string(GetParam().value, GetParam().length))) {
    GTEST_SKIP() << "the file system refuses extended attributes";
  }
  EXPECT_EQ(dos->findFirstOrdinaryFile("KALENDIX.CFG"), GetParam().ordinary);
  EXPECT_EQ(dos->findFirstOrdinaryFile("KAL*.*"), GetParam().ordinary);
}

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

TEST_F(FindFirstTest, AttributesOfALinkAreThoseOfItsTarget) {
  writeHostFile(root / "target", "x");
  fs::create_symlink(root / "target", root / "LINK.CFG");
  if (!setDosAttributes(root / "target", "0x2")) {
    GTEST_SKIP() << "the file system refuses extended attributes";
  }
  EXPECT_FALSE(dos->findFirstOrdinaryFile("LINK.CFG"));
}

TEST_F(FindFirstTest, WildcardsMatchOnlyOrdinaryFilesCaseInsensitively) {
  fs::create_directory(root / "conf.cfg");
  EXPECT_FALSE(dos->findFirstOrdinaryFile("*.CFG"));
  writeHostFile(root / "kalendix.Cfg", "x");
  EXPECT_TRUE(dos->findFirstOrdinaryFile("*.CFG"));
  EXPECT_TRUE(dos->findFirstOrdinaryFile("KAL?NDIX.CFG"));
  EXPECT_TRUE(dos->findFirstOrdinaryFile(dosName(root) + "\\K*.*"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("*.TXT"));
  EXPECT_FALSE(dos->findFirstOrdinaryFile("S*\\*.CFG"));  // wildcards only in the last component
}

}  // namespace
}  // namespace platform
