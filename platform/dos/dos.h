// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The DOS services that kalendix calls (INT 21h functions), as one interface.
// Backends: the Linux one (drive C: is the host root) and an in-memory one for tests and
// benchmarks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/run_time_error/run_time_error.h"

namespace platform {

// The date service (function 2Ah).
struct DosDate {
  int year;     // four digits
  int month;    // 1-12
  int day;      // 1-31
  int weekday;  // 0 = Sunday ... 6 = Saturday
};

// Drive numbers count from 0 = A:; C: is the only drive on the host.
inline constexpr int DRIVE_C = 2;

using FileHandle = int;

class Dos {
 public:
  virtual ~Dos() = default;

  // The command tail as DOS hands it over (not yet trimmed or upper-cased).
  virtual std::string CommandTail() = 0;

  // Today's local date, asked afresh at every call.
  virtual DosDate GetDate() = 0;

  // Find first (4Eh) with normal attributes: true when an ordinary, non-hidden, non-system
  // file matches `name` (DOS wildcards allowed in its last component); false when nothing
  // matches or a part of the path does not exist. A lookup that fails for another reason (no
  // descriptor or memory left, a directory that cannot be read, a link refused) throws.
  virtual bool FindFirstOrdinaryFile(std::string_view name) = 0;

  // Open (3Dh) for reading; create or truncate (3Ch) for writing. What is written may go to a
  // new file that takes the name only at Close (the Linux backend: the name holds the old file
  // until then, and keeps it when a write fails); a read-only file is refused (75). Run as root,
  // a file to read must be root's own and writable by root alone (75).
  virtual FileHandle OpenForReading(std::string_view name) = 0;
  virtual FileHandle CreateFile(std::string_view name) = 0;
  // Read (3Fh): up to `buffer.size()` bytes, fewer at the end of the file, 0 at its end.
  virtual std::size_t Read(FileHandle handle, std::span<std::uint8_t> buffer) = 0;
  // Write (40h): all bytes, going on after a short write; fails with 61 when the disk is full.
  // Bytes for a new file that takes the name only at Close may reach it only then, so such a
  // failure may come at Close instead.
  virtual void Write(FileHandle handle, std::string_view bytes) = 0;
  virtual void Close(FileHandle handle) = 0;

  // Select disk (0Eh): drive 0 = A:. Selecting a drive that does not exist changes nothing
  // and reports nothing, as DOS does; callers compare CurrentDrive() afterwards.
  virtual void SelectDrive(int drive) = 0;
  // Get current disk (19h): 0 = A:.
  virtual int CurrentDrive() = 0;
  // Get current directory (47h) of the current drive: no drive, no leading backslash
  // ("BBS\BULL", or "" at the root).
  virtual std::string CurrentDirectory() = 0;
  // Change directory (3Bh); accepts a leading drive letter and colon.
  virtual void ChangeDirectory(std::string_view path) = 0;

  // Not a DOS call: the file or directory that the DOS name `name` means, as the host spells it
  // on disk (an absolute path, in the host's bytes), for the notice of a failure; empty when
  // there is none there, or no host.
  virtual std::string HostNameOf(std::string_view /*name*/) { return {}; }

  // What the run's report is to say of how the files were written (code page 437, one line
  // each): a file written in place and why, a run without the runs' lock. None as a rule.
  virtual std::vector<std::string> RunNotes() const { return {}; }
};

}  // namespace platform
