// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whether a new file made beside a name can take that name in the end, told before anything is
// written: a folder or a file that is append-only or immutable (chattr +a, +i), or another
// user's file in a sticky folder, refuses the final rename, and an append-only folder also keeps
// every temporary name made in it for good.

#include <string>

#include "platform/result.h"

namespace platform {

enum class NewFileNaming {
  Unnamed,  // the new file has no name until it takes the final one
  Named,    // it stands under a temporary name, renamed to the final one
};

// Done when nothing that can be seen beforehand stops a new file from taking `name` in
// `directory`; else why not, with `shownPath` as the final file's name.
Status CheckReplaceableName(int directory, const std::string& name, NewFileNaming naming,
                            const std::string& shownPath);

}  // namespace platform
