// SPDX-License-Identifier: GPL-2.0-or-later
// The whole in-process run, from configuration bytes to bulletin bytes, on the in-memory DOS.

#include <benchmark/benchmark.h>

#include "kalendix/run_kalendix.h"
#include "kalendix/tests/example_configurations.h"
#include "platform/console/headless_console.h"
#include "platform/dos/memory_dos.h"
#include "platform/speaker/headless_speaker.h"

namespace {

void runFromConfigurationToBulletin(benchmark::State& benchmarkState,
                                    const std::string& configuration) {
  for (auto _ : benchmarkState) {
    // Built inside the loop, so that no iteration meets the bulletin or the state of the one
    // before; the set-up is therefore part of the measured time.
    platform::MemoryDos dos;
    dos.SetDate(kalendix::testing::MONDAY_5_JANUARY_1998);
    dos.AddDirectory("C:\\BBS\\BULL");
    dos.AddFile("C:\\KALENDIX.CFG", configuration);
    platform::HeadlessConsoleDevice device;
    platform::Console console(device);
    platform::SilentSpeaker speaker;
    kalendix::KalendixState state;
    kalendix::KalendixPlatform kalendixPlatform{dos, console, speaker};
    const int exitCode = kalendix::runKalendix(state, kalendixPlatform);
    auto bulletin = dos.FileBytes("C:\\BBS\\BULL\\TODAY.TXT");
    // A run that stops early would otherwise count as a fast one.
    if (exitCode != 0 || !bulletin) benchmarkState.SkipWithError("the run failed");
    // Keeps the optimiser from dropping the bulletin as an unused result.
    benchmark::DoNotOptimize(bulletin);
  }
}

void germanBulletin(benchmark::State& state) {
  runFromConfigurationToBulletin(state, kalendix::testing::germanExampleConfiguration());
}
void englishBulletin(benchmark::State& state) {
  runFromConfigurationToBulletin(state, kalendix::testing::englishExampleConfiguration());
}

BENCHMARK(germanBulletin)->Unit(benchmark::kMicrosecond);
BENCHMARK(englishBulletin)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
