// SPDX-License-Identifier: GPL-2.0-or-later
// Containers by file name, and their default enlargement.
#include "platform/video/video_format.h"

#include <algorithm>
#include <cctype>

namespace platform {

// Takes what follows the last dot of the file's own name, lowers its case and compares it with the
// three known extensions; a name without a match fails with a message quoting it.
Result<VideoContainer> ContainerOfFile(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  const auto slash = fileName.rfind('/');
  std::string extension;
  // A dot before the last slash belongs to a folder, so the extension stays empty and matches
  // nothing.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
    extension = fileName.substr(dot + 1);
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "apng") return VideoContainer::Apng;
  if (extension == "webm") return VideoContainer::Webm;
  if (extension == "mp4") return VideoContainer::Mp4;
  return Failure{std::string(fileName) +
                 ": unknown kind of video; the name must end in .apng, .webm or .mp4"};
}

unsigned DefaultScale(VideoContainer container) {
  return container == VideoContainer::Apng ? 1 : 4;
}

}  // namespace platform
