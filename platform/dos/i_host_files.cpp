// DOS names resolved on the host file system.
#include "platform/dos/i_host_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/dos/error_mapping.h"

namespace platform {

namespace {

// Bits tested against the number that parseDosAttributes returns: 0x06, for instance, marks a file
// both hidden and system.
constexpr unsigned DOS_READ_ONLY = 0x01;
constexpr unsigned DOS_HIDDEN = 0x02;
constexpr unsigned DOS_SYSTEM = 0x04;

// Only the empty string is changed, so that a bare name is looked up in the working directory. Any
// other directory must already end in "/", since callers append the entry name directly.
std::string directoryForSystem(const std::string& directory) {
  return directory.empty() ? std::string("./") : directory;
}

// The first entry name (in byte order) whose code page 437 form equals `name` case-insensitively.
std::optional<std::string> findEntryIgnoringCase(const std::string& directory,
                                                 const std::string& name) {
  for (const std::string& candidate : directoryEntries(directory)) {
    if (equalsIgnoringCase(hostTextAsCp437(candidate), name)) {
      return candidate;
    }
  }
  return std::nullopt;
}

constexpr const char* DOS_ATTRIBUTES = "user.DOSATTRIB";

// The user.DOSATTRIB value that `get` (getxattr or fgetxattr) reads; empty when there is none.
template <typename Get>
std::string dosAttributeValue(Get get) {
  // Called with no buffer, the getter reports only the size; the second call fills a string of
  // that size. If the attribute vanishes or grows in between, that call fails and the result is
  // empty, the same as no attribute.
  const ssize_t size = get(nullptr, 0);
  if (size <= 0) {
    return {};
  }
  std::string value(static_cast<std::size_t>(size), '\0');
  const ssize_t length = get(value.data(), value.size());
  value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return value;
}

// The DOS attributes of a file (its target, for a link).
unsigned dosAttributesOf(const std::string& path) {
  return parseDosAttributes(dosAttributeValue([&](char* value, std::size_t size) {
    return getxattr(path.c_str(), DOS_ATTRIBUTES, value, size);
  }));
}

}  // namespace

std::vector<std::string> directoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directoryForSystem(directory).c_str()),
                                                closedir);
  if (!dir) {
    return names;
  }
  // An entry is kept as raw host bytes; conversion to code page 437 is left to the comparison.
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  }
  // readdir promises no order. Sorting makes the case-insensitive match repeatable: of "README"
  // and "readme", the first wins, as 'R' (0x52) sorts before 'r' (0x72).
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> findEntry(const std::string& directory, const std::string& name) {
  struct stat status {};
  // lstat does not follow links, so a link that leads nowhere still counts as an entry here.
  if (lstat((directoryForSystem(directory) + name).c_str(), &status) == 0) {
    return name;
  }
  // Only a missing name goes on to the slower scan; another failure, such as a folder that may not
  // be searched, is thrown.
  if (errno != ENOENT) {
    throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
  }
  return findEntryIgnoringCase(directory, name);
}

std::string resolveDirectory(const DosPath& path, std::size_t count) {
  // Keeps a trailing "/" at every step. With SRV and BBS from the root, stored in lower case, it
  // grows from "/" to "/srv/" to "/srv/bbs/"; a count of 0 returns the start.
  std::string directory = path.fromRoot ? "/" : "./";
  for (std::size_t i = 0; i < count && i < path.components.size(); ++i) {
    const std::optional<std::string> entry = findEntry(directory, path.components[i]);
    if (!entry) {
      throw RunTimeError{dos_error::PATH_NOT_FOUND};
    }
    const std::string next = directory + *entry;
    struct stat status {};
    if (stat(next.c_str(), &status) != 0) {
      throw RunTimeError{runTimeErrorForDirectoryErrno(errno)};
    }
    if (!S_ISDIR(status.st_mode)) {
      throw RunTimeError{dos_error::PATH_NOT_FOUND};
    }
    directory = next + "/";
  }
  return directory;
}

unsigned parseDosAttributes(const std::string& value) {
  const std::string text = value.substr(0, value.find('\0'));
  if (text.empty()) {
    return 0;
  }
  char* end = nullptr;
  // Base 0 lets the prefix choose the radix: "0x22" gives 34, which includes the hidden bit 0x02.
  // When no digits are read, end stays at the start and the result is 0.
  const unsigned long bits = std::strtoul(text.c_str(), &end, 0);
  return end == text.c_str() ? 0 : static_cast<unsigned>(bits & 0xFFFF);
}

bool isOrdinaryFile(const std::string& directory, const std::string& entry) {
  if (entry.empty() || entry.front() == '.') {
    return false;
  }
  const std::string path = directoryForSystem(directory) + entry;
  struct stat status {};
  // stat follows links, so the type is the target's, while the dot test above looked at the link's
  // own name.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  return (dosAttributesOf(path) & (DOS_HIDDEN | DOS_SYSTEM)) == 0;
}

bool hasDosReadOnlyBit(int fd) {
  const unsigned bits = parseDosAttributes(dosAttributeValue(
      [&](char* value, std::size_t size) { return fgetxattr(fd, DOS_ATTRIBUTES, value, size); }));
  return (bits & DOS_READ_ONLY) != 0;
}

}  // namespace platform
