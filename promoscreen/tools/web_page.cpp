// SPDX-License-Identifier: GPL-2.0-or-later
// The page found relative to the renderer, the message put in, the file written whole.
#include "promoscreen/tools/web_page.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/atomic_file/i_new_file.h"
#include "platform/file_services/i_file_services.h"
#include "platform/process/i_own_executable.h"
#include "promoscreen/tools/tool_files.h"

namespace promoscreen {
namespace {

using platform::Failure;

// Far above the page's size: a bound on what is read of a strange file.
constexpr platform::ReadLimit PAGE_LIMIT{std::size_t{4} << 20, ": larger than 4 MiB"};

// The path is built from the running executable's own directory, so the current directory plays no
// part. A failed directory lookup is passed on as it stands, while a failed read also gets the
// hint on building the page.
platform::Result<std::string> InstalledPage() {
  const auto directory = platform::OwnExecutableDirectory();
  if (!directory) return Failure{directory.Why()};
  const std::string path = *directory + "/" + BBS_WEB_PAGE;
  auto bytes = platform::ReadFileBytes(path, PAGE_LIMIT, platform::FileKind::Regular);
  if (!bytes)
    return Failure{"the web page is not built: " + bytes.Why() +
                   " (it is built with the project when emscripten is installed: Debian's "
                   "package emscripten)"};
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // The exact final length, as each started group of three bytes gives four characters: 4 bytes
  // give 6 / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    // Packs up to three bytes into 24 bits, first byte highest, with zeros for those past the end.
    // The cast keeps bytes from 0x80 up from being sign-extended over the earlier ones.
    for (std::size_t k = 0; k < 3; ++k)
      group = group << 8 | (k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0U);
    // `count` bytes fill count + 1 digits and '=' pads the rest: the single byte 0x41 makes the
    // group 0x410000, digits 16 and 16, so "QQ==".
    for (std::size_t k = 0; k < 4; ++k)
      text += k <= count ? DIGITS[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

platform::Result<std::string> PageWithMessage(std::string_view page, std::string_view message) {
  const auto place = page.find(WEB_PAGE_MESSAGE_PLACE);
  if (place == std::string_view::npos ||
      page.find(WEB_PAGE_MESSAGE_PLACE, place + 1) != std::string_view::npos)
    return Failure{"the web page has no single place for the message: it is damaged"};
  std::string filled(page.substr(0, place));
  // Base64 has no quote, '<' or '@', so no message byte can disturb the page's text around it.
  filled += Base64(message);
  filled += page.substr(place + WEB_PAGE_MESSAGE_PLACE.size());
  return filled;
}

platform::Status WriteWebPage(const std::string& directory, std::string_view message) {
  const auto installed = InstalledPage();
  if (!installed) return Failure{installed.Why()};
  const auto page = PageWithMessage(*installed, message);
  if (!page) return Failure{page.Why()};
  // Opened only once the page is filled, so an earlier failure leaves no new directory behind.
  const auto opened = OpenToolDirectory(directory);
  if (!opened) return Failure{opened.Why()};
  const auto bytes = std::as_bytes(std::span(*page));
  return platform::WriteNewFile(*opened, "index.html",
                                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                platform::NewFile::Flush::ToDisk);
}

}  // namespace promoscreen
