// SPDX-License-Identifier: GPL-2.0-or-later
// New files under a final name: written whole or not at all, links at the final name replaced
// and never followed, for unnamed and named new files alike; a named file's temporary name
// removed on failures and ending signals, and a killed writer's recognised and removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file/i_new_file.h"
#include "platform/process/i_process_setup.h"
#include "tests/support/temporary_folder.h"

namespace platform {
namespace {

using namespace platform::testing;

// The whole of `bytes` as a new file at `path`.
Status WriteWhole(const std::string& path, const std::string& bytes,
                  const NewFileOptions& options = {}) {
  auto file = NewFile::Create(path, options);
  if (!file) return Failure{file.Why()};
  // Returning here destroys `file` without Commit, so its destructor discards the new file. The
  // failure cases rely on this early return to leave no temporary name behind.
  if (const Status written = file->Write(Bytes(bytes)); !written) return written;
  return file->Commit();
}

// A new file at `path` that `write` fills through its descriptor.
Status WriteThrough(const std::string& path, const NewFileOptions& options,
                    const std::function<Status(int fd)>& write) {
  auto file = NewFile::Create(path, options);
  if (!file) return Failure{file.Why()};
  // The callback's failure goes back unchanged, with no path put before it, which is why a case
  // below expects the bare text "no picture".
  if (const Status written = write(file->Descriptor()); !written) return written;
  return file->Commit();
}

NewFileOptions OfKind(NewFileKind kind) {
  // The other options keep their defaults: mode 0666 less the umask, the name check still made,
  // and an empty shownPath, so failures show the file's own path.
  NewFileOptions options;
  options.kind = kind;
  return options;
}

// True where the folder's file system makes unnamed files.
bool MakesUnnamedFiles(const fs::path& folder) {
  // An O_TMPFILE file never gets a name here, so the probe itself adds nothing to the listings
  // that the tests compare.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Each case runs for an unnamed new file (where the file system allows) and a named one.
class NewFileTest : public TemporaryFolder, public ::testing::WithParamInterface<NewFileKind> {
 protected:
  NewFileOptions Options() const { return OfKind(GetParam()); }
  // How many names a new file takes while it is written.
  std::size_t NamesWhileWritten() const {
    // An unnamed new file falls back to a temporary name where the file system makes none, so that
    // kind also counts 1 there; a named one counts 1 everywhere.
    return GetParam() == NewFileKind::Unnamed && MakesUnnamedFiles(folder) ? 0 : 1;
  }
};

INSTANTIATE_TEST_SUITE_P(Kinds, NewFileTest,
                         ::testing::Values(NewFileKind::Unnamed, NewFileKind::Named),
                         [](const ::testing::TestParamInfo<NewFileKind>& kind) {
                           return kind.param == NewFileKind::Unnamed ? "Unnamed" : "Named";
                         });

TEST_P(NewFileTest, WritesTheWholeFileWithTheUsualPermissionsAndLeavesNothingElse) {
  // A fixed mask makes the expected permissions independent of the caller's: 0666 less 022 is
  // 0644. The mask belongs to the whole process, so it is put back before the ASSERT, which may
  // leave the test early.
  const mode_t mask = ::umask(022);
  const Status written = WriteWhole(At("frame.png"), "picture", Options());
  ::umask(mask);
  ASSERT_TRUE(written) << written.Why();
  EXPECT_EQ(Content(folder / "frame.png"), "picture");
  EXPECT_EQ(fs::status(folder / "frame.png").permissions(), fs::perms(0644));
  EXPECT_EQ(Names(folder), std::vector<std::string>{"frame.png"});

  // An existing file is replaced as a whole; so is one written through the descriptor.
  const Status again = WriteThrough(At("frame.png"), Options(), [](int fd) -> Status {
    if (::write(fd, "new", 3) != 3) return Failure{"short write"};
    return Done{};
  });
  ASSERT_TRUE(again) << again.Why();
  EXPECT_EQ(Content(folder / "frame.png"), "new");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"frame.png"});
}

TEST_P(NewFileTest, ALinkAtTheFinalNameIsReplacedNeverFollowed) {
  fs::create_directory(folder / "private");
  Put(folder / "private" / "secret", "root's own");
  struct Case {
    const char* name;
    fs::path target;
  };
  // The two targets betray a followed link in different ways: the existing file would have changed
  // content, and the dangling link's target would come into being.
  const Case cases[] = {{"link to a file", folder / "private" / "secret"},
                        {"dangling link", folder / "private" / "created-through-the-link"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the entry itself, not what a link names. The first round finds nothing to remove;
    // the second must clear the file that replaced the first link, or create_symlink would fail.
    fs::remove(folder / "frame.png");
    fs::create_symlink(c.target, folder / "frame.png");
    const Status written = WriteWhole(At("frame.png"), "picture", Options());
    ASSERT_TRUE(written) << written.Why();
    EXPECT_FALSE(fs::is_symlink(folder / "frame.png"));
    EXPECT_EQ(Content(folder / "frame.png"), "picture");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"frame.png", "private"}));
  }
  EXPECT_EQ(Content(folder / "private" / "secret"), "root's own");
  EXPECT_FALSE(fs::exists(folder / "private" / "created-through-the-link"));
}

// The file-size limit (ulimit -f) lowered around one call.
Status WithFileSizeLimit(rlim_t bytes, const std::function<Status()>& run) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lowered = saved;
  // Only the soft limit is lowered. The hard limit stays, so an unprivileged process can raise the
  // soft one back to its saved value afterwards.
  lowered.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  const Status result = run();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  return result;
}

TEST_P(NewFileTest, AFailureLeavesTheFinalNameAsItWasAndNoTemporaryFile) {
  // Writing past the file-size limit raises SIGXFSZ, whose default action ends the process. The
  // process set-up therefore comes before the cases, one of which expects the write to return
  // "File too large" instead.
  SetUpProcess(OnStopSignal::EndAtOnce);
  Put(folder / "frame.png", "old");
  fs::create_directory(folder / "a-directory");
  // 65536 bytes against a limit of 4096: a write can store the first 4096 bytes, and the next one
  // fails with EFBIG, so the failure comes with a partly written new file.
  const std::string big(64 * 1024, 'x');
  const auto nothing = [](int) -> Status { return Done{}; };
  struct Case {
    const char* name;
    std::function<Status()> write;
    std::string why;
  };
  // The cases fail at different stages: in the caller's writing, in Write, in the final rename, on
  // opening the parent directory, and on the name itself. The last two fail before any new file is
  // made.
  const Case cases[] = {
      {"the writer fails",
       [&] {
         return WriteThrough(At("frame.png"), Options(),
                             [](int) -> Status { return Failure{"no picture"}; });
       },
       "no picture"},
      {"beyond the file-size limit",
       [&] {
         return WithFileSizeLimit(4096,
                                  [&] { return WriteWhole(At("frame.png"), big, Options()); });
       },
       "cannot write " + At("frame.png") + ": File too large"},
      {"a directory at the final name",
       [&] { return WriteThrough(At("a-directory"), Options(), nothing); },
       "cannot put the new file at " + At("a-directory") + ": Is a directory"},
      {"a missing directory",
       [&] { return WriteThrough(At("missing/frame.png"), Options(), nothing); },
       "cannot create " + At("missing/frame.png") + ": No such file or directory"},
      {"no file name", [&] { return WriteThrough(At(""), Options(), nothing); },
       At("") + ": not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status written = c.write();
    EXPECT_FALSE(written);
    EXPECT_EQ(written.Why(), c.why);
    EXPECT_EQ(Content(folder / "frame.png"), "old");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"a-directory", "frame.png"}));
  }
}

TEST_P(NewFileTest, ANewFileThatIsNotCommittedLeavesNothing) {
  Put(folder / "video.mp4", "old");
  {
    // The inner block ends the NewFile's life without Commit, so the checks after it see what the
    // destructor's clean-up left.
    auto file = NewFile::Create(At("video.mp4"), Options());
    ASSERT_TRUE(file) << file.Why();
    ASSERT_TRUE(file->Write(Bytes("half a video")));
    EXPECT_EQ(Content(folder / "video.mp4"), "old");
    EXPECT_EQ(Names(folder).size(), 1 + NamesWhileWritten())
        << "only a named file shows while it is written";
  }
  EXPECT_EQ(Content(folder / "video.mp4"), "old");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"video.mp4"});
}

// The renderer's way: the directory opened once, many files written into it without a flush.
using OpenDirectoryTest = TemporaryFolder;

TEST_F(OpenDirectoryTest, FilesInItAreWrittenWholeAndNamedByItsPath) {
  fs::create_directory(folder / "frames");
  fs::create_directory(folder / "frames" / "taken");
  const auto directory = Directory::Open(At("frames"));
  ASSERT_TRUE(directory) << directory.Why();
  // "a.png" comes twice, so the same open directory serves both a free name and one that must be
  // replaced.
  for (const char* name : {"a.png", "b.png", "a.png"}) {
    const Status written = WriteNewFile(*directory, name, Bytes("new"), NewFile::Flush::None);
    ASSERT_TRUE(written) << written.Why();
  }
  EXPECT_EQ(Content(folder / "frames" / "a.png"), "new");

  // The check made before writing looks at flags, mounts and sticky-folder ownership, not at
  // whether a folder has the name, so the refusal comes only from the rename in Commit.
  const Status onDirectory = WriteNewFile(*directory, "taken", Bytes("new"), NewFile::Flush::None);
  EXPECT_EQ(onDirectory.Why(),
            "cannot put the new file at " + At("frames/taken") + ": Is a directory");
  EXPECT_EQ(Names(folder / "frames"), (std::vector<std::string>{"a.png", "b.png", "taken"}));

  const auto missing = Directory::Open(At("missing"));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Why(), At("missing") + ": No such file or directory");
}

using NamedFileTest = TemporaryFolder;
// Asked for explicitly, so that a temporary name exists even on file systems that could make an
// unnamed file.
const NewFileOptions NAMED = OfKind(NewFileKind::Named);

TEST_F(NamedFileTest, ATemporaryNameCanBeShownAsAnother) {
  fs::create_directory(folder / "a-directory");
  const auto directory = Directory::Open(folder.string());
  ASSERT_TRUE(directory) << directory.Why();
  // Creation succeeds although a folder stands at the name. shownPath only changes the text of
  // failures; the rename still aims at "a-directory".
  auto file = NewFile::Create(
      *directory, "a-directory",
      {.mode = 0666, .kind = NewFileKind::Named, .shownPath = "/usr/bin/promoscreen"});
  ASSERT_TRUE(file) << file.Why();
  EXPECT_EQ(file->Commit().Why(),
            "cannot put the new file at /usr/bin/promoscreen: Is a directory");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"a-directory"});
}

TEST_F(NamedFileTest, OnlyTheUnlockedTemporaryFilesOfTheNameAreTakenForLeftovers) {
  // The prefix ".promoscreen.new-" has 17 characters and 6 random ones follow, so a leftover's
  // name has exactly 23. This one fits; "Ab3xY" gives 22, and "Ab3_Y9" has the right length but an
  // underscore.
  Put(folder / ".promoscreen.new-Ab3xY9", "killed writer's");
  Put(folder / ".promoscreen.new-Ab3xY", "name too short");
  Put(folder / ".promoscreen.new-Ab3_Y9", "not a character of the names");
  Put(folder / ".other.new-Ab3xY9", "another file's");
  Put(folder / "promoscreen", "the program");
  // This link and the folder after it have well-formed names, so they pass the name test and are
  // spared only because they are not regular files.
  fs::create_symlink(folder / "promoscreen", folder / ".promoscreen.new-L1nk00");
  fs::create_directory(folder / ".promoscreen.new-D1r000");
  // flock belongs to the open file description, so the clean-up's own open of this file meets the
  // lock even within the same process.
  auto writing = NewFile::Create(At("promoscreen"), NAMED);
  ASSERT_TRUE(writing) << writing.Why();
  // Listed after Create, so that it holds the live file's random temporary name, which the test
  // cannot know beforehand.
  const std::vector<std::string> before = Names(folder);

  const auto directory = Directory::Open(folder.string());
  ASSERT_TRUE(directory) << directory.Why();
  RemoveLeftoverNewFiles(*directory, "promoscreen");

  std::vector<std::string> expected = before;
  std::erase(expected, ".promoscreen.new-Ab3xY9");
  EXPECT_EQ(Names(folder), expected);
  // The rename needs the temporary name, so a successful Commit also shows that the clean-up left
  // it in place. Nothing was written, hence the empty content.
  EXPECT_TRUE(writing->Commit());
  EXPECT_EQ(Content(folder / "promoscreen"), "");
}

// In a child process: the signal ends it while a new file is half written.
TEST_F(NamedFileTest, EndingSignalsRemoveTheTemporaryFileAndStillEndTheProgram) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signalNumber, SIG_DFL);
      // Comes after the default action is restored: a signal inherited as ignored would stay
      // ignored, and raise would then return.
      HandleStopSignals(OnStopSignal::EndAtOnce);
      auto file = NewFile::Create(At("promoscreen"), NAMED);
      // The child leaves by _exit, so it never runs on into the parent's test code. Status 3 means
      // the file could not be prepared, 4 that the signal did not end the program.
      if (!file || !file->Write(Bytes("half a program"))) ::_exit(3);
      ::raise(signalNumber);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die of the signal itself, not exit with a status, so that whoever waits for
    // it can tell that it was stopped.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    // A process killed by a signal runs no destructors, so the temporary name can only have gone
    // through its registration for removal.
    EXPECT_TRUE(Names(folder).empty());
  }
}

TEST_F(NamedFileTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    // Must follow SIG_IGN, since the disposition found at this moment is the one to be kept.
    HandleStopSignals(OnStopSignal::EndAtOnce);
    auto file = NewFile::Create(At("promoscreen"), NAMED);
    if (!file || !file->Write(Bytes("whole program"))) ::_exit(3);
    ::raise(SIGHUP);
    ::_exit(file->Commit() ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had SIGHUP ended the child, this would be false. Status 0 says that raise returned and Commit
  // succeeded; 3 is a failed preparation and 5 a failed Commit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Content(folder / "promoscreen"), "whole program");
}

}  // namespace
}  // namespace platform
