// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// An in-memory DOS for tests and benchmarks: drive C: only, directories and files held in maps,
// a settable date and command tail. Failures raise the numbers of the Linux backend
// (53 missing file, 76 missing path, 75 access denied, 61 disk full).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace platform {

struct MemoryFileAttributes {
  bool hidden = false;
  bool system = false;
  bool readOnly = false;
};

class MemoryDos : public Dos {
 public:
  MemoryDos();

  // Set-up. Paths are DOS paths ("C:\BBS\KALENDIX.CFG", or relative to the current directory).
  void SetCommandTail(std::string tail);
  void SetDate(DosDate date);                 // every reading gives this date
  void SetDates(std::vector<DosDate> dates);  // one per reading; the last one then repeats
  void AddDirectory(std::string_view path);   // with every missing parent
  void AddFile(std::string_view path, std::string_view bytes, MemoryFileAttributes attributes = {});
  void SetFreeSpace(std::size_t bytes);  // writes beyond it fail with 61

  // Inspection.
  std::optional<std::string> FileBytes(std::string_view path);
  int DateReadings() const { return dateReadings_; }
  std::size_t BytesRead() const { return bytesRead_; }
  int WriteCount() const { return writeCount_; }
  std::size_t OpenFiles() const { return openFiles_.size(); }

  // Dos
  std::string CommandTail() override;
  DosDate GetDate() override;
  bool FindFirstOrdinaryFile(std::string_view name) override;
  FileHandle OpenForReading(std::string_view name) override;
  FileHandle CreateFile(std::string_view name) override;
  std::size_t Read(FileHandle handle, std::span<std::uint8_t> buffer) override;
  void Write(FileHandle handle, std::string_view bytes) override;
  void Close(FileHandle handle) override;
  void SelectDrive(int drive) override;
  int CurrentDrive() override;
  std::string CurrentDirectory() override;
  void ChangeDirectory(std::string_view path) override;

 private:
  using Components = std::vector<std::string>;  // spelled as given, root first
  struct File {
    std::string bytes;
    MemoryFileAttributes attributes;
  };
  struct OpenFile {
    std::string key;
    std::size_t position = 0;
    bool writable = false;
    bool discards = false;  // the device NUL: takes everything and keeps nothing
  };

  Components resolve(std::string_view path) const;  // throws 76 for another drive
  static std::string KeyOf(const Components& components);
  void AddDirectoryWithParents(const Components& components);
  void RequireParentDirectory(const Components& components) const;
  OpenFile& OpenedFile(FileHandle handle);
  FileHandle AddHandle(OpenFile file);

  std::string commandTail_;
  std::vector<DosDate> dates_{{1998, 1, 5, 1}};
  std::size_t nextDate_ = 0;
  std::map<std::string, Components> directories_;  // by lower-case key; spelled components
  std::map<std::string, File> files_;              // by lower-case key
  std::map<FileHandle, OpenFile> openFiles_;
  FileHandle nextHandle_ = 5;
  Components currentDirectory_;
  std::optional<std::size_t> freeSpace_;
  int dateReadings_ = 0;
  std::size_t bytesRead_ = 0;
  int writeCount_ = 0;
};

}  // namespace platform
