// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The DOS services of a preview: the configuration is read as the run reads it, but the bulletin
// goes to an output of the caller's instead of its file, and no directory is entered; the date
// may be a day of the caller's choosing.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/result.h"

namespace platform {

// Takes every piece of the bulletin, in order; a failure ends the run with run-time error 75 on
// "standard output", with the failure's reason ("standard output: Broken pipe").
using PreviewOutput = std::function<Status(std::string_view bytes)>;

// Over `inner`, which reads the configuration: a created file writes to `output` (its name is
// checked as a create checks it, and the DOS devices other than NUL are refused), changing the
// directory changes nothing, and the date is `day` when one is given.
std::unique_ptr<Dos> MakePreviewDos(std::unique_ptr<Dos> inner, std::optional<DosDate> day,
                                    PreviewOutput output);

}  // namespace platform
