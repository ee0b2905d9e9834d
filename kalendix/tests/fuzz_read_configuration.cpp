// SPDX-License-Identifier: GPL-2.0-or-later
// Any bytes as the configuration file: thirteen values, or run-time error 62, and nothing else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kalendix/configuration.h"
#include "platform/dos/memory_dos.h"

// Feeds arbitrary bytes to readConfiguration as the in-memory file KALENDIX.CFG and aborts unless
// it throws run-time error 62 or returns with values that fit in the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::MemoryDos dos;
  dos.AddFile("C:\\KALENDIX.CFG", std::string_view(reinterpret_cast<const char*>(data), size));
  kalendix::KalendixState state;
  state.configFileName = "KALENDIX.CFG";
  try {
    kalendix::readConfiguration(state, dos);
  } catch (const platform::RunTimeError& error) {
    if (error.number != 62) std::abort();
    return 0;
  }
  std::size_t valueBytes = 0;
  for (auto value : kalendix::CONFIGURATION_VALUES) valueBytes += (state.*value).size();
  // Values come from the input, so together they cannot be longer than it; a normal return must
  // also leave no file open.
  if (valueBytes > size || dos.OpenFiles() != 0) std::abort();
  return 0;
}
