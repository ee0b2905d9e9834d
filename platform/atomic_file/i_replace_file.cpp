// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a file's content through a new file beside it, renamed over it when whole.
#include "platform/atomic_file/i_replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic_file/i_kept_attributes.h"
#include "platform/atomic_file/i_new_file.h"
#include "platform/file_services/i_file_services.h"
#include "platform/host_files/i_host_paths.h"
#include "platform/host_files/i_same_file.h"
#include "platform/host_files/path_parts.h"
#include "platform/io/i_unique_fd.h"

namespace platform {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// True while `name` in `directory` is still the file described by `read`.
bool StillTheSameFile(int directory, const std::string& name, const struct stat& read) {
  struct stat now {};
  return ::fstatat(directory, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, read);
}

}  // namespace

Status ReplaceFileContents(const std::string& path, const ReadLimit& limit,
                           const ContentChange& change) {
  auto opened = OpenHostFileWithPlace(path);
  if (!opened) return Failure{opened.Why()};
  return ReplaceFileContents(std::move(*opened), path, limit, change);
}

Status ReplaceFileContents(OpenedHostFile opened, const std::string& path, const ReadLimit& limit,
                           const ContentChange& change) {
  const UniqueFd file = std::move(opened.file);
  const std::string name = opened.place.name;
  const auto directory =
      Directory::Adopt(std::move(opened.place.directory), SplitPath(path).directory);
  struct stat old {};
  if (::fstat(file.Get(), &old) != 0) return Failure{path + ": " + ErrnoText()};
  const auto current = ReadOpenFileBytes(file.Get(), path, limit, FileKind::Regular);
  if (!current) return Failure{current.Why()};
  const auto changed = change(*current);
  if (!changed) return Failure{changed.Why()};

  // A named new file: a run that is held up or killed shows, and leaves, a file that the next
  // run recognises.
  RemoveLeftoverNewFiles(directory, name);
  auto replacement = NewFile::Create(directory, name,
                                     {.mode = 0600, .kind = NewFileKind::Named, .shownPath = path});
  if (!replacement) return Failure{replacement.Why()};
  if (const Status written = replacement->Write(*changed); !written)
    return replacement->Abandon(written.Why());
  if (const Status taken =
          KeepOwnerAndPermissions(file.Get(), old, replacement->Descriptor(), path);
      !taken)
    return replacement->Abandon(taken.Why());
  if (!StillTheSameFile(directory.Descriptor(), name, old))
    return replacement->Abandon(path +
                                " was changed by someone else meanwhile; it was left as it is");
  return replacement->Commit(NewFile::Flush::ToDisk);
}

}  // namespace platform
