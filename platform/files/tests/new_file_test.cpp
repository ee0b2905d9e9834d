// New files under a final name: written whole or not at all, links at the final name replaced
// and never followed, temporary files removed on failures and ending signals, and a killed
// writer's temporary file recognised and removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files/i_new_file.h"
#include "platform/files/tests/temporary_folder.h"
#include "platform/io/i_write_signals.h"

namespace platform {
namespace {

using namespace platform::testing;

using NewFileTest = TemporaryFolder;

TEST_F(NewFileTest, WritesTheWholeFileWithTheUsualPermissionsAndLeavesNothingElse) {
  // The umask belongs to the whole process. It is fixed so that 0666 less 022 gives 0644 whoever
  // runs the test, and it is put back before the first ASSERT, which could leave the function
  // early.
  const mode_t mask = ::umask(022);
  const Status written = WriteNewFile(At("frame.png"), Bytes("picture"));
  ::umask(mask);
  ASSERT_TRUE(written) << written.Why();
  EXPECT_EQ(Content(folder / "frame.png"), "picture");
  EXPECT_EQ(fs::status(folder / "frame.png").permissions(), fs::perms(0644));
  // Comparing the complete listing also catches a temporary file left beside the final one.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"frame.png"});

  // An existing file is replaced as a whole; so is one written through the descriptor.
  const Status again = WriteNewFile(At("frame.png"), [](int fd) -> Status {
    // A write may store fewer bytes than asked, so the count is compared. A Failure returned from
    // here becomes the result of WriteNewFile.
    if (::write(fd, "new", 3) != 3) return Failure{"short write"};
    return Done{};
  });
  ASSERT_TRUE(again) << again.Why();
  EXPECT_EQ(Content(folder / "frame.png"), "new");
  EXPECT_EQ(Names(folder), std::vector<std::string>{"frame.png"});
}

TEST_F(NewFileTest, ALinkAtTheFinalNameIsReplacedNeverFollowed) {
  fs::create_directory(folder / "private");
  Put(folder / "private" / "secret", "root's own");
  struct Case {
    const char* name;
    fs::path target;
  };
  // The dangling link matters by itself: an open that creates files would follow it and make the
  // missing target, which the last check of this test looks for.
  const Case cases[] = {{"link to a file", folder / "private" / "secret"},
                        {"dangling link", folder / "private" / "created-through-the-link"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link, not its target. In the first round nothing is there, which fs::remove
    // reports as false and not as an error.
    fs::remove(folder / "frame.png");
    fs::create_symlink(c.target, folder / "frame.png");
    const Status written = WriteNewFile(At("frame.png"), Bytes("picture"));
    ASSERT_TRUE(written) << written.Why();
    EXPECT_FALSE(fs::is_symlink(folder / "frame.png"));
    EXPECT_EQ(Content(folder / "frame.png"), "picture");
  }
  EXPECT_EQ(Content(folder / "private" / "secret"), "root's own");
  EXPECT_FALSE(fs::exists(folder / "private" / "created-through-the-link"));
}

// The file-size limit (ulimit -f) lowered around one call.
Status WithFileSizeLimit(rlim_t bytes, const std::function<Status()>& run) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is changed and the hard one is kept, because a process without privileges
  // could not raise a lowered hard limit again.
  rlimit lowered = saved;
  lowered.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  // The limit holds for the whole process, so the result is kept until the old limit is back.
  const Status result = run();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  return result;
}

TEST_F(NewFileTest, AFailureLeavesTheFinalNameAsItWasAndNoTemporaryFile) {
  // Passing the limit raises SIGXFSZ, which by default ends the process. This call has to come
  // before the cases so that the write fails with "File too large" instead.
  ReportFileSizeLimitAsError();
  Put(folder / "frame.png", "old");
  fs::create_directory(folder / "a-directory");
  // 65536 bytes against a limit of 4096, so the failure comes with part of the content already
  // written.
  const std::vector<std::uint8_t> big(64 * 1024, 'x');
  // Writes nothing and succeeds, so the cases that use it can fail only over the name or the
  // directory.
  const auto nothing = [](int) -> Status { return Done{}; };
  struct Case {
    const char* name;
    // The functions capture by reference; the array lives no longer than `big`, `nothing` and the
    // fixture they refer to.
    std::function<Status()> write;
    std::string why;
  };
  const Case cases[] = {
      {"the writer fails",
       [&] {
         return WriteNewFile(At("frame.png"), [](int) -> Status { return Failure{"no picture"}; });
       },
       "no picture"},
      {"beyond the file-size limit",
       [&] { return WithFileSizeLimit(4096, [&] { return WriteNewFile(At("frame.png"), big); }); },
       "cannot write " + At("frame.png") + ": File too large"},
      {"a directory at the final name", [&] { return WriteNewFile(At("a-directory"), nothing); },
       "cannot put the new file at " + At("a-directory") + ": Is a directory"},
      {"a missing directory", [&] { return WriteNewFile(At("missing/frame.png"), nothing); },
       "cannot create " + At("missing/frame.png") + ": No such file or directory"},
      {"no file name", [&] { return WriteNewFile(At(""), nothing); }, At("") + ": not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Status written = c.write();
    EXPECT_FALSE(written);
    // The writer's own reason arrives unchanged, without a path, while failures of the file itself
    // name the final path and not the temporary one.
    EXPECT_EQ(written.Why(), c.why);
    EXPECT_EQ(Content(folder / "frame.png"), "old");
    // Checked after each case, so the next one also starts from the same two entries.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"a-directory", "frame.png"}));
  }
}

TEST_F(NewFileTest, ANewFileThatIsNotCommittedLeavesNothing) {
  {
    auto file = NewFile::Create(At("frame.png"));
    ASSERT_TRUE(file) << file.Why();
    ASSERT_TRUE(file->Write(Bytes("half a pic")));
    // The count of one is the temporary file; the closing brace then destroys `file` without a
    // Commit, which must remove it.
    EXPECT_EQ(Names(folder).size(), 1u) << "the temporary file while it is written";
  }
  EXPECT_TRUE(Names(folder).empty());
}

TEST_F(NewFileTest, OnlyTheUnlockedTemporaryFilesOfTheNameAreTakenForLeftovers) {
  // The one real leftover: the hidden prefix with the program's name, then six letters or digits.
  // Each of the next three names breaks one part of that form.
  Put(folder / ".promoscreen.new-Ab3xY9", "killed writer's");
  Put(folder / ".promoscreen.new-Ab3xY", "name too short");
  Put(folder / ".promoscreen.new-Ab3_Y9", "not a character of the names");
  Put(folder / ".other.new-Ab3xY9", "another file's");
  Put(folder / "promoscreen", "the program");
  // This name and the directory's below fit the form in length and characters, so they can be
  // spared only for not being regular files.
  fs::create_symlink(folder / "promoscreen", folder / ".promoscreen.new-L1nk00");
  fs::create_directory(folder / ".promoscreen.new-D1r000");
  // Its temporary name has the form of a leftover too; what spares it is that its writer still
  // holds it. The listing is taken after this line and so includes it.
  auto writing = NewFile::Create(At("promoscreen"));
  ASSERT_TRUE(writing) << writing.Why();
  const std::vector<std::string> before = Names(folder);

  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  RemoveLeftoverNewFiles(directory, "promoscreen");
  ::close(directory);

  std::vector<std::string> expected = before;
  std::erase(expected, ".promoscreen.new-Ab3xY9");
  EXPECT_EQ(Names(folder), expected);
  // The commit can succeed only if the cleaning left the temporary file in place. Nothing was
  // written to it, so the program's old text gives way to an empty file.
  EXPECT_TRUE(writing->Commit());
  EXPECT_EQ(Content(folder / "promoscreen"), "");
}

// In a child process: the signal ends it while a new file is half written.
TEST_F(NewFileTest, EndingSignalsRemoveTheTemporaryFileAndStillEndTheProgram) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    // The signal has to end a process, so a child takes it and the parent examines how it died.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signalNumber, SIG_DFL);
      // The default action is set first because this call leaves a signal ignored if it finds it
      // so, and the test program may itself have been started with SIGHUP ignored.
      RemoveNewFilesOnSignals();
      auto file = NewFile::Create(At("promoscreen"));
      // The child leaves by _exit, which skips the exit handlers it inherited from the test
      // program. Status 3 means that the file could not be prepared, 4 that the program outlived
      // the signal.
      if (!file || !file->Write(Bytes("half a program"))) ::_exit(3);
      ::raise(signalNumber);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // True only when the signal itself ended the child; a handler that cleaned up and then called
    // exit would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_TRUE(Names(folder).empty());
  }
}

TEST_F(NewFileTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    // Has to follow the line that ignores SIGHUP, since it is the state found at this call that
    // must be kept.
    RemoveNewFilesOnSignals();
    auto file = NewFile::Create(At("promoscreen"));
    if (!file || !file->Write(Bytes("whole program"))) ::_exit(3);
    ::raise(SIGHUP);
    ::_exit(file->Commit() ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by SIGHUP fails here. Otherwise the status tells the step: 3 for preparing the
  // file, 5 for the commit, 0 for success.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Content(folder / "promoscreen"), "whole program");
}

}  // namespace
}  // namespace platform
