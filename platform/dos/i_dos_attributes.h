// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The DOS attributes of host files, as Samba, Wine and DOSEMU2 keep them in the user.DOSATTRIB
// extended attribute.

#include <string>

namespace platform {

constexpr unsigned DOS_READ_ONLY = 0x01;
constexpr unsigned DOS_HIDDEN = 0x02;
constexpr unsigned DOS_SYSTEM = 0x04;

// The attribute bits of a user.DOSATTRIB value ("0x22", possibly followed by a NUL and binary
// data); 0 when it holds no number.
unsigned ParseDosAttributes(const std::string& value);

// The DOS attributes of a file held by an O_PATH descriptor, read through the descriptor's name
// in /proc (such a descriptor takes no attribute calls of its own); 0 when it has none.
unsigned DosAttributesOfHeld(int held);

// True when the open file's attribute carries the DOS read-only bit (01h).
bool HasDosReadOnlyBit(int fd);

}  // namespace platform
