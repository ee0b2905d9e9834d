// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and checking the tools' promoscreen executables and message files.
#include "promoscreen/tools/tool_files.h"

#include "platform/file_services/i_file_services.h"
#include "platform/host_files/i_host_paths.h"
#include "platform/host_files/i_search_path.h"
#include "platform/process/i_own_executable.h"
#include "promoscreen/text_block.h"
#include "promoscreen/tools/message_text.h"

namespace promoscreen {

namespace {

// Five thousand characters and a CR LF: as glyph bytes, or as UTF-8 with a byte order mark and
// at most three bytes a character.
constexpr platform::ReadLimit MESSAGE_BYTES_LIMIT{
    TEXT_BUFFER_SIZE + 2, ": the message has more than 5000 bytes; at most 5000 fit"};
// 3 + 15000 + 2 = 15005 bytes. This bounds only what is read: 6000 one-byte letters fit below it,
// so the limit alone does not settle the number of characters.
constexpr platform::ReadLimit MESSAGE_UTF8_LIMIT{
    3 + 3 * TEXT_BUFFER_SIZE + 2, ": the message has more than 5000 characters; at most 5000 fit"};

// The whole file at `path` (as root, reached only through links root may follow).
platform::Result<std::vector<std::uint8_t>> ReadToolFile(const std::string& path,
                                                         const platform::ReadLimit& limit,
                                                         platform::FileKind kind) {
  // The descriptor's owner must live until the read below has returned, since only the bare
  // descriptor is passed on.
  const auto fd = platform::OpenHostFileToRead(path);
  if (!fd) return platform::Failure{fd.Why()};
  return platform::ReadOpenFileBytes(fd->Get(), path, limit, kind);
}

}  // namespace

// Only builds the path; whether a file is there shows when it is opened.
platform::Result<std::string> PromoscreenBesideThisTool() {
  const auto directory = platform::OwnExecutableDirectory();
  if (!directory) return directory;
  return *directory + "/promoscreen";
}

// A promoscreen on PATH wins over the one beside this tool. The latter is the fallback when PATH
// has none, and its path is also used when both are the same file.
platform::Result<ChosenPromoscreen> DefaultPromoscreen() {
  const auto beside = PromoscreenBesideThisTool();
  std::optional<platform::FoundProgram> onPath = platform::FindOnPath("promoscreen");
  if (!onPath) {
    // Not knowing this tool's own directory matters only here, where PATH offers nothing either.
    if (!beside) return platform::Failure{beside.Why()};
    return ChosenPromoscreen{*beside, "", std::nullopt};
  }
  // The same file needs no notice about the choice, but the file already opened by the search is
  // still handed on.
  if (beside && platform::LeadToTheSameFile(*beside, onPath->path))
    return ChosenPromoscreen{*beside, "", std::move(onPath->opened)};
  return ChosenPromoscreen{onPath->path,
                           "using " + onPath->path + ", the promoscreen found first on PATH" +
                               (beside ? ", not " + *beside + " beside this tool" : std::string()),
                           std::move(onPath->opened)};
}

platform::Status CheckIntactPromoscreen(const std::string& path,
                                        std::span<const std::uint8_t> bytes) {
  if (!ImageIsIntact(bytes))
    return platform::Failure{path + ": not an intact promoscreen executable"};
  return platform::Done{};
}

platform::Result<std::vector<std::uint8_t>> ReadIntactPromoscreen(
    const std::string& path, std::optional<platform::OpenedHostFile>* opened) {
  // Prefers the file the PATH search opened, so the bytes come from the file that was found even
  // if the path has since come to name another. A null pointer and an empty optional both mean
  // opening by path.
  auto bytes = opened && *opened
                   ? platform::ReadOpenFileBytes((*opened)->file.Get(), path, EXECUTABLE_LIMIT,
                                                 platform::FileKind::Regular)
                   : ReadToolFile(path, EXECUTABLE_LIMIT, platform::FileKind::Regular);
  // Gives up the opened file whether or not the read succeeded; a second call with the same
  // optional would open the path afresh.
  if (opened) opened->reset();
  if (!bytes) return bytes;
  if (const auto intact = CheckIntactPromoscreen(path, *bytes); !intact)
    return platform::Failure{intact.Why()};
  return bytes;
}

platform::Result<std::string> ReadMessageFile(const std::string& path, MessageEncoding encoding) {
  const bool utf8 = encoding == MessageEncoding::Utf8;
  const auto bytes =
      ReadToolFile(path, utf8 ? MESSAGE_UTF8_LIMIT : MESSAGE_BYTES_LIMIT, platform::FileKind::Any);
  if (!bytes) return platform::Failure{bytes.Why()};
  std::string message = MessageFromFile(*bytes);
  // Conversion comes before CheckMessage, which therefore sees one byte per glyph in both
  // encodings: a ü is two bytes in the file but one here.
  if (utf8) {
    auto glyphs = GlyphBytesFromUtf8(message);
    if (!glyphs) return platform::Failure{path + ":" + glyphs.Why()};
    message = std::move(*glyphs);
  }
  const MessageFault fault = CheckMessage(message);
  if (fault != MessageFault::None)
    return platform::Failure{path + ": " + DescribeFault(fault, message)};
  return message;
}

platform::Result<platform::NewFile> CreateToolFile(const std::string& path,
                                                   const platform::NewFileOptions& options) {
  // The directory is reached first and then handed over to the new file together with the name
  // inside it; the full path goes along as a separate argument.
  auto place = platform::ReachPlaceToWrite(path);
  if (!place) return platform::Failure{place.Why()};
  return platform::NewFile::Create(std::move(place->directory), place->name, path, options);
}

platform::Result<platform::Directory> OpenToolDirectory(const std::string& path) {
  auto directory = platform::ReachDirectoryToWrite(path, true);
  // On failure nothing is adopted; on success the returned Directory takes over the handle.
  if (!directory) return platform::Failure{directory.Why()};
  return platform::Directory::Adopt(std::move(*directory), path);
}

}  // namespace promoscreen
