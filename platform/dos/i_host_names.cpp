// SPDX-License-Identifier: GPL-2.0-or-later
// DOS names resolved on the host file system through the walk from held directories.
#include "platform/dos/i_host_names.h"

#include <sys/stat.h>

#include <vector>

#include "platform/cp437/cp437.h"
#include "platform/dos/i_dos_attributes.h"

namespace platform {

namespace {

// The first entry name (in byte order) whose code page 437 form equals `name` case-insensitively.
std::optional<FoundEntry> FindEntryIgnoringCase(const HostDirectory& directory,
                                                const std::string& name) {
  // The candidates come sorted, so the same entry wins on every run. The match is returned with an
  // empty handle, unlike a spelling that HoldEntry found.
  for (const std::string& candidate : DirectoryEntries(directory)) {
    if (EqualsIgnoringCase(HostTextAsCp437(candidate), name)) return FoundEntry{candidate, {}};
  }
  return std::nullopt;
}

}  // namespace

std::string TypedComponent(const DosPath& path, const DosPath* typed, std::size_t index) {
  // Components are paired by position, so differing counts make the typed spelling unusable and
  // the lookup relies on the DOS name alone. `index` is not checked here; the caller keeps it
  // below the number of components.
  if (typed == nullptr || typed->components.size() != path.components.size()) return {};
  return typed->components[index];
}

std::optional<FoundEntry> FindEntry(const HostDirectory& directory, const std::string& name,
                                    const std::string& typed) {
  std::vector<std::string> spellings;
  if (!typed.empty()) spellings.push_back(typed);
  spellings.push_back(name);
  // Tried before the folder is listed, so an exact or upper-case name wins over a mixed-case one
  // that sorts earlier.
  spellings.push_back(Cp437UpperCased(name));
  for (std::string& spelling : spellings) {
    if (UniqueFd held = HoldEntry(directory, spelling))
      return FoundEntry{std::move(spelling), std::move(held)};
  }
  return FindEntryIgnoringCase(directory, name);
}

std::optional<HostDirectory> ReachDosDirectory(const DosPath& path, std::size_t count,
                                               const DosPath* typed) {
  // Each step starts from the directory handle reached before it, not from a path built anew. A
  // count of 0 returns the start directory, and one beyond the last component stops there.
  HostDirectory directory = OpenStartDirectory(path.fromRoot);
  for (std::size_t i = 0; i < count && i < path.components.size(); ++i) {
    std::optional<FoundEntry> found =
        FindEntry(directory, path.components[i], TypedComponent(path, typed, i));
    if (!found) return std::nullopt;
    std::optional<HostEntry> entry = ReachEntry(directory, std::move(*found));
    if (!entry || !S_ISDIR(entry->status.st_mode)) return std::nullopt;
    directory = AsDirectory(std::move(*entry));
  }
  return directory;
}

bool IsOrdinaryFile(const std::string& entryName, const HostEntry& entry) {
  // The empty test must come first, as front() needs a character. The type comes from the entry
  // reached, after its links were followed.
  if (entryName.empty() || entryName.front() == '.' || !S_ISREG(entry.status.st_mode)) {
    return false;
  }
  return (DosAttributesOfHeld(entry.handle.Get()) & (DOS_HIDDEN | DOS_SYSTEM)) == 0;
}

}  // namespace platform
