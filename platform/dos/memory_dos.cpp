// SPDX-License-Identifier: GPL-2.0-or-later
// The in-memory DOS: directories and files in maps, keyed by the DOS case fold.
#include "platform/dos/memory_dos.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dos/dos_path.h"

namespace platform {

namespace {

using platform::run_time_error_number::ACCESS_DENIED;
using platform::run_time_error_number::DISK_FULL;
using platform::run_time_error_number::FILE_NOT_FOUND;
using platform::run_time_error_number::PATH_NOT_FOUND;

}  // namespace

// The root is stored from the start under the key "C:" with no components, which is also what the
// empty initial current directory resolves to. Lookups of a parent rely on it: C:\A.TXT could not
// be opened or created if "C:" were missing.
MemoryDos::MemoryDos() { directories_[KeyOf({})] = {}; }

void MemoryDos::SetCommandTail(std::string tail) { commandTail_ = std::move(tail); }

void MemoryDos::SetDate(DosDate date) { SetDates({date}); }

// An empty list is ignored because GetDate indexes dates_ without a check. The index goes back to
// 0, since the old one may lie beyond the end of a shorter new list.
void MemoryDos::SetDates(std::vector<DosDate> dates) {
  if (dates.empty()) return;
  dates_ = std::move(dates);
  nextDate_ = 0;
}

void MemoryDos::AddDirectory(std::string_view path) { AddDirectoryWithParents(resolve(path)); }

// The path must name something below the root, as its last component is split off unchecked. A
// file already there is replaced, attributes included, and the bytes are not charged to the free
// space.
void MemoryDos::AddFile(std::string_view path, std::string_view bytes,
                        MemoryFileAttributes attributes) {
  const Components components = resolve(path);
  AddDirectoryWithParents(Components(components.begin(), components.end() - 1));
  files_[KeyOf(components)] = File{std::string(bytes), attributes};
}

// Depth 0 is the root and the last depth the directory itself: BBS\DATA offers "C:", "C:\bbs" and
// "C:\bbs\data". try_emplace leaves a known directory alone, so the spelling first added stays.
void MemoryDos::AddDirectoryWithParents(const Components& components) {
  for (std::size_t depth = 0; depth <= components.size(); ++depth) {
    Components parent(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(depth));
    directories_.try_emplace(KeyOf(parent), parent);
  }
}

// This is a budget that Write uses up, not a disk size: emptying a file in CreateFile gives
// nothing back. Until it is set, writes have no limit.
void MemoryDos::SetFreeSpace(std::size_t bytes) { freeSpace_ = bytes; }

std::optional<std::string> MemoryDos::FileBytes(std::string_view path) {
  auto found = files_.find(KeyOf(resolve(path)));
  if (found == files_.end()) return std::nullopt;
  return found->second.bytes;
}

std::string MemoryDos::CommandTail() { return commandTail_; }

DosDate MemoryDos::GetDate() {
  ++dateReadings_;
  const DosDate date = dates_[nextDate_];
  // The index stops at the last date, so two dates A and B read as A, B, B.
  if (nextDate_ + 1 < dates_.size()) ++nextDate_;
  return date;
}

bool MemoryDos::FindFirstOrdinaryFile(std::string_view name) {
  Components components;
  try {
    components = resolve(name);
  } catch (const RunTimeError&) {
    // A name that cannot be resolved, such as one on another drive, counts as not found here,
    // while opening it throws.
    return false;
  }
  if (components.empty()) return false;
  // Only the last component is a pattern; a wildcard in a directory part is looked up literally
  // and finds nothing unless a directory has that very name.
  const std::string pattern = components.back();
  components.pop_back();
  const std::string parentKey = KeyOf(components);
  if (!directories_.contains(parentKey)) return false;
  for (const auto& [key, file] : files_) {
    const std::size_t lastSeparator = key.rfind('\\');
    // The whole part before the last separator must be equal, so that files in subdirectories do
    // not match: "C:\bbs\a.txt" splits into "C:\bbs" and "a.txt".
    if (key.substr(0, lastSeparator) != parentKey) continue;
    if (file.attributes.hidden || file.attributes.system) continue;
    if (MatchesDosWildcard(pattern, std::string_view(key).substr(lastSeparator + 1))) return true;
  }
  return false;
}

FileHandle MemoryDos::OpenForReading(std::string_view name) {
  const Components components = resolve(name);
  // Checked first so that a missing directory gives 76 and not the 53 of a missing file. The root
  // passes here and is then refused as a directory with 75.
  RequireParentDirectory(components);
  const std::string key = KeyOf(components);
  if (directories_.contains(key)) throw RunTimeError{ACCESS_DENIED};
  if (!files_.contains(key)) throw RunTimeError{FILE_NOT_FOUND};
  return AddHandle(OpenFile{key, 0, false});
}

FileHandle MemoryDos::CreateFile(std::string_view name) {
  const Components components = resolve(name);
  RequireParentDirectory(components);
  // This comes before the directory and read-only checks, but the parent must exist even for NUL.
  // The empty key is never looked up by Write, which returns early for a discarding handle.
  if (!components.empty() && WritesToNulDevice(components.back()))
    return AddHandle(OpenFile{"", 0, true, true});
  const std::string key = KeyOf(components);
  if (components.empty() || directories_.contains(key)) throw RunTimeError{ACCESS_DENIED};
  auto found = files_.find(key);
  if (found != files_.end() && found->second.attributes.readOnly) throw RunTimeError{ACCESS_DENIED};
  // An existing file is emptied at once and keeps its attributes; a new one gets the defaults.
  files_[key].bytes.clear();
  return AddHandle(OpenFile{key, 0, true});
}

std::size_t MemoryDos::Read(FileHandle handle, std::span<std::uint8_t> buffer) {
  OpenFile& open = OpenedFile(handle);
  const std::string& bytes = files_.at(open.key).bytes;
  // A file can shrink under an open handle when CreateFile empties it. With the position at 10 and
  // 0 bytes left, this gives 0 instead of wrapping around.
  const std::size_t available = open.position < bytes.size() ? bytes.size() - open.position : 0;
  const std::size_t taken = std::min(buffer.size(), available);
  if (taken > 0) std::memcpy(buffer.data(), bytes.data() + open.position, taken);
  open.position += taken;
  bytesRead_ += taken;
  return taken;
}

void MemoryDos::Write(FileHandle handle, std::string_view bytes) {
  OpenFile& open = OpenedFile(handle);
  if (!open.writable) throw RunTimeError{ACCESS_DENIED};
  // Writes to NUL and writes that end in a full disk are counted too, but not those refused above.
  ++writeCount_;
  if (open.discards) return;
  const std::size_t fits = freeSpace_ ? std::min(*freeSpace_, bytes.size()) : bytes.size();
  std::string& contents = files_.at(open.key).bytes;
  // At the end of the contents nothing is replaced and the bytes are appended; further back they
  // overwrite. With 5 bytes free, a write of 8 stores 5, moves the position by 5, leaves 0 free
  // and then throws 61.
  contents.replace(open.position, std::min(fits, contents.size() - open.position),
                   bytes.substr(0, fits));
  open.position += fits;
  if (freeSpace_) *freeSpace_ -= fits;
  if (fits < bytes.size()) throw RunTimeError{DISK_FULL};
}

void MemoryDos::Close(FileHandle handle) {
  if (openFiles_.erase(handle) == 0) throw RunTimeError{ACCESS_DENIED};
}

void MemoryDos::SelectDrive(int) {}  // only drive C: exists, and it stays current

int MemoryDos::CurrentDrive() { return DRIVE_C; }

std::string MemoryDos::CurrentDirectory() {
  std::string path;
  for (const std::string& component : currentDirectory_) {
    if (!path.empty()) path += '\\';
    path += component;
  }
  return path;
}

void MemoryDos::ChangeDirectory(std::string_view path) {
  const auto found = directories_.find(KeyOf(resolve(path)));
  if (found == directories_.end()) throw RunTimeError{PATH_NOT_FOUND};
  // The stored components are taken, not the typed ones, so CurrentDirectory reports the spelling
  // the directory was added with.
  currentDirectory_ = found->second;
}

// Works on the text alone and does not check that directories exist: NONE\..\A.TXT resolves to
// A.TXT. At the root, ".." stays at the root.
MemoryDos::Components MemoryDos::resolve(std::string_view name) const {
  const DosPath path = ParseDosPath(name);
  if (!OnDriveC(path)) throw RunTimeError{PATH_NOT_FOUND};
  Components components = path.fromRoot ? Components{} : currentDirectory_;
  for (const std::string& component : path.components) {
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (component != ".") {
      components.push_back(component);
    }
  }
  return components;
}

// BBS and A.TXT give "C:\bbs\a.txt", and no components give "C:". Both maps use these keys, so
// names that differ only in case meet in one entry.
std::string MemoryDos::KeyOf(const Components& components) {
  std::string key = "C:";
  for (const std::string& component : components) key += '\\' + DosCaseFolded(component);
  return key;
}

void MemoryDos::RequireParentDirectory(const Components& components) const {
  if (components.empty()) return;
  const Components parent(components.begin(), components.end() - 1);
  if (!directories_.contains(KeyOf(parent))) throw RunTimeError{PATH_NOT_FOUND};
}

MemoryDos::OpenFile& MemoryDos::OpenedFile(FileHandle handle) {
  auto found = openFiles_.find(handle);
  if (found == openFiles_.end()) throw RunTimeError{ACCESS_DENIED};
  return found->second;
}

FileHandle MemoryDos::AddHandle(OpenFile file) {
  // Numbers are not reused, so a handle kept after Close is refused by OpenedFile and cannot reach
  // a file opened later.
  const FileHandle handle = nextHandle_++;
  openFiles_.emplace(handle, std::move(file));
  return handle;
}

}  // namespace platform
