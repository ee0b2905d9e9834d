// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS attributes of host files, read from their user.DOSATTRIB extended attribute.
#include "platform/dos/i_dos_attributes.h"

#include <sys/xattr.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr const char* DOS_ATTRIBUTES = "user.DOSATTRIB";

// The user.DOSATTRIB value that `get` (getxattr or fgetxattr) reads; empty when there is none.
template <typename Get>
std::string DosAttributeValue(Get get) {
  const ssize_t size = get(nullptr, 0);
  if (size <= 0) return {};
  std::string value(static_cast<std::size_t>(size), '\0');
  const ssize_t length = get(value.data(), value.size());
  value.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return value;
}

}  // namespace

unsigned DosAttributesOfHeld(int held) {
  const std::string path = "/proc/self/fd/" + std::to_string(held);
  return ParseDosAttributes(DosAttributeValue([&](char* value, std::size_t size) {
    return getxattr(path.c_str(), DOS_ATTRIBUTES, value, size);
  }));
}

unsigned ParseDosAttributes(const std::string& value) {
  const std::string text = value.substr(0, value.find('\0'));
  if (text.empty()) return 0;
  char* end = nullptr;
  const unsigned long bits = std::strtoul(text.c_str(), &end, 0);
  return end == text.c_str() ? 0 : static_cast<unsigned>(bits & 0xFFFF);
}

bool HasDosReadOnlyBit(int fd) {
  const unsigned bits = ParseDosAttributes(DosAttributeValue(
      [&](char* value, std::size_t size) { return fgetxattr(fd, DOS_ATTRIBUTES, value, size); }));
  return (bits & DOS_READ_ONLY) != 0;
}

}  // namespace platform
