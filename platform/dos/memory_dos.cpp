// SPDX-License-Identifier: GPL-2.0-or-later
// The in-memory DOS: directories and files in maps, keyed by the DOS case fold.
#include "platform/dos/memory_dos.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dos/dos_path.h"

namespace platform {

namespace {

using platform::dos_error::ACCESS_DENIED;
using platform::dos_error::DISK_FULL;
using platform::dos_error::FILE_NOT_FOUND;
using platform::dos_error::PATH_NOT_FOUND;

}  // namespace

MemoryDos::MemoryDos() { directories_[keyOf({})] = {}; }

void MemoryDos::setCommandTail(std::string tail) { commandTail_ = std::move(tail); }

void MemoryDos::setDate(DosDate date) { setDates({date}); }

void MemoryDos::setDates(std::vector<DosDate> dates) {
  if (dates.empty()) return;
  dates_ = std::move(dates);
  nextDate_ = 0;
}

void MemoryDos::addDirectory(std::string_view path) { addDirectoryWithParents(resolve(path)); }

void MemoryDos::addFile(std::string_view path, std::string_view bytes,
                        MemoryFileAttributes attributes) {
  const Components components = resolve(path);
  addDirectoryWithParents(Components(components.begin(), components.end() - 1));
  files_[keyOf(components)] = File{std::string(bytes), attributes};
}

void MemoryDos::addDirectoryWithParents(const Components& components) {
  for (std::size_t depth = 0; depth <= components.size(); ++depth) {
    Components parent(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(depth));
    directories_.try_emplace(keyOf(parent), parent);
  }
}

void MemoryDos::setFreeSpace(std::size_t bytes) { freeSpace_ = bytes; }

std::optional<std::string> MemoryDos::fileBytes(std::string_view path) {
  auto found = files_.find(keyOf(resolve(path)));
  if (found == files_.end()) return std::nullopt;
  return found->second.bytes;
}

std::string MemoryDos::commandTail() { return commandTail_; }

DosDate MemoryDos::getDate() {
  ++dateReadings_;
  const DosDate date = dates_[nextDate_];
  if (nextDate_ + 1 < dates_.size()) ++nextDate_;
  return date;
}

bool MemoryDos::findFirstOrdinaryFile(std::string_view name) {
  Components components;
  try {
    components = resolve(name);
  } catch (const RunTimeError&) {
    return false;
  }
  if (components.empty()) return false;
  const std::string pattern = components.back();
  components.pop_back();
  const std::string parentKey = keyOf(components);
  if (!directories_.contains(parentKey)) return false;
  for (const auto& [key, file] : files_) {
    const std::size_t lastSeparator = key.rfind('\\');
    if (key.substr(0, lastSeparator) != parentKey) continue;
    if (file.attributes.hidden || file.attributes.system) continue;
    if (matchesDosWildcard(pattern, std::string_view(key).substr(lastSeparator + 1))) return true;
  }
  return false;
}

FileHandle MemoryDos::openForReading(std::string_view name) {
  const Components components = resolve(name);
  requireParentDirectory(components);
  const std::string key = keyOf(components);
  if (directories_.contains(key)) throw RunTimeError{ACCESS_DENIED};
  if (!files_.contains(key)) throw RunTimeError{FILE_NOT_FOUND};
  return addHandle(OpenFile{key, 0, false});
}

FileHandle MemoryDos::createFile(std::string_view name) {
  const Components components = resolve(name);
  requireParentDirectory(components);
  const std::string key = keyOf(components);
  if (components.empty() || directories_.contains(key)) throw RunTimeError{ACCESS_DENIED};
  auto found = files_.find(key);
  if (found != files_.end() && found->second.attributes.readOnly) throw RunTimeError{ACCESS_DENIED};
  files_[key].bytes.clear();
  return addHandle(OpenFile{key, 0, true});
}

std::size_t MemoryDos::read(FileHandle handle, std::span<std::uint8_t> buffer) {
  OpenFile& open = openFile(handle);
  const std::string& bytes = files_.at(open.key).bytes;
  const std::size_t available = open.position < bytes.size() ? bytes.size() - open.position : 0;
  const std::size_t taken = std::min(buffer.size(), available);
  if (taken > 0) std::memcpy(buffer.data(), bytes.data() + open.position, taken);
  open.position += taken;
  bytesRead_ += taken;
  return taken;
}

void MemoryDos::write(FileHandle handle, std::string_view bytes) {
  OpenFile& open = openFile(handle);
  if (!open.writable) throw RunTimeError{ACCESS_DENIED};
  ++writeCount_;
  const std::size_t fits = freeSpace_ ? std::min(*freeSpace_, bytes.size()) : bytes.size();
  std::string& contents = files_.at(open.key).bytes;
  contents.replace(open.position, std::min(fits, contents.size() - open.position),
                   bytes.substr(0, fits));
  open.position += fits;
  if (freeSpace_) *freeSpace_ -= fits;
  if (fits < bytes.size()) throw RunTimeError{DISK_FULL};
}

void MemoryDos::close(FileHandle handle) {
  if (openFiles_.erase(handle) == 0) throw RunTimeError{ACCESS_DENIED};
}

void MemoryDos::selectDrive(int) {}  // only drive C: exists, and it stays current

int MemoryDos::currentDrive() { return DRIVE_C; }

std::string MemoryDos::currentDirectory() {
  std::string path;
  for (const std::string& component : currentDirectory_) {
    if (!path.empty()) path += '\\';
    path += component;
  }
  return path;
}

void MemoryDos::changeDirectory(std::string_view path) {
  const auto found = directories_.find(keyOf(resolve(path)));
  if (found == directories_.end()) throw RunTimeError{PATH_NOT_FOUND};
  currentDirectory_ = found->second;
}

MemoryDos::Components MemoryDos::resolve(std::string_view name) const {
  const DosPath path = parseDosPath(name);
  if (!onDriveC(path)) throw RunTimeError{PATH_NOT_FOUND};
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

std::string MemoryDos::keyOf(const Components& components) {
  std::string key = "C:";
  for (const std::string& component : components) key += '\\' + dosCaseFolded(component);
  return key;
}

void MemoryDos::requireParentDirectory(const Components& components) const {
  if (components.empty()) return;
  const Components parent(components.begin(), components.end() - 1);
  if (!directories_.contains(keyOf(parent))) throw RunTimeError{PATH_NOT_FOUND};
}

MemoryDos::OpenFile& MemoryDos::openFile(FileHandle handle) {
  auto found = openFiles_.find(handle);
  if (found == openFiles_.end()) throw RunTimeError{ACCESS_DENIED};
  return found->second;
}

FileHandle MemoryDos::addHandle(OpenFile file) {
  const FileHandle handle = nextHandle_++;
  openFiles_.emplace(handle, std::move(file));
  return handle;
}

}  // namespace platform
