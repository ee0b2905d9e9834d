// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The file that a DOS create writes (the bulletin): a new file that takes the name when whole,
// while this run alone holds the runs' lock, written only where the host-file policy allows.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/i_host_names.h"

namespace platform {

// What a bulletin is written to: a new file beside its name (created with O_EXCL under a
// temporary name, never through a link), which takes the name in one rename once it is whole and
// keeps the owner, group, permissions (never a set-user-ID, set-group-ID or sticky bit), ACL and
// user attributes of the file it replaces where they can be kept; or, for a pipe of the running
// user, the pipe itself; or, for the running user's own file (not root's run) whose other names
// or group a new file would lose, or whose folder that user may not write, the file itself, cut
// to length zero. Leftovers of a killed run are removed first.
class FileBeingWritten {
 public:
  virtual ~FileBeingWritten() = default;  // unfinished: the new file goes, the name stays as it was
  virtual int Descriptor() const = 0;
  // Takes `bytes` for the file: a new file gathers them and writes them in large pieces (the
  // last at Finish), as nobody sees it before it is whole; a file or pipe written in place takes
  // them at once, giving up when it takes nothing for `stallMilliseconds`. False with errno set
  // when a write fails.
  [[nodiscard]] virtual bool Write(std::string_view bytes, int stallMilliseconds) = 0;
  // Puts the new file under the name (or closes the pipe). Throws the run-time error of a
  // failure, after which the name still holds the old file and the new one is gone.
  virtual void Finish() = 0;
  // What the run's report says of how the file was written (code page 437): that it was written
  // in place and why, that no runs' lock could be taken. Empty as a rule.
  virtual std::vector<std::string> Notes() const = 0;
};

// The bulletin `dosName` in `directory`: what stands at the name (any spelling) is checked and
// replaced; when nothing does, the file takes the name as spelled, with the permissions that the
// umask leaves of 0666. `program` names the runs' lock (platform/host_files/i_run_lock.h). A file
// that another run (of another user, under another lock) replaces between its check and its
// opening is reached again, a bounded number of times.
std::unique_ptr<FileBeingWritten> OpenForWriting(const HostDirectory& directory,
                                                 const std::string& dosName,
                                                 const std::string& program);

}  // namespace platform
