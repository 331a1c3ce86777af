// age files in process, on a 128 MiB file in /dev/shm: encryption and decryption on one thread
// and on every core, at a low scrypt work factor so that the payload is what is measured; and
// the scrypt work itself at the default factor 18, which every file adds once. Reports
// plaintext bytes per second. bench/age_client_bench.sh sets these beside the age client.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "app/age/age_commands.h"
#include "app/age/primitives.h"
#include "app/commands/parallel_tuning.h"
#include "bench/scratch_folder.h"

namespace {

constexpr std::size_t kFileBytes = std::size_t{128} << 20;
constexpr int kPayloadWorkFactor = 10;

const norvane::bench::ScratchFolder& TheScratch() {
  static const norvane::bench::ScratchFolder scratch("age-bench", kFileBytes);
  return scratch;
}

norvane::age::AgeCommandOptions Options(unsigned threads) {
  norvane::age::AgeCommandOptions options;
  options.baseFolder = TheScratch().Folder();
  options.workFactor = kPayloadWorkFactor;
  options.parallel.threads = threads;
  return options;
}

unsigned ThreadsOf(const benchmark::State& state) {
  return state.range(0) == 0 ? norvane::DefaultThreadCount()
                             : static_cast<unsigned>(state.range(0));
}

void EncryptAge(benchmark::State& state) {
  TheScratch();  // made before the clock runs
  for (auto _ : state) {
    norvane::age::EncryptAgeFileCommand("plain", "sealed.age", "bench", Options(ThreadsOf(state)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
  state.counters["threads"] = ThreadsOf(state);
}

void DecryptAge(benchmark::State& state) {
  norvane::age::EncryptAgeFileCommand("plain", "sealed.age", "bench", Options(1));
  for (auto _ : state) {
    norvane::age::DecryptAgeFileCommand("sealed.age", "back", "bench", Options(ThreadsOf(state)));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
  state.counters["threads"] = ThreadsOf(state);
}

void ScryptDefaultWorkFactor(benchmark::State& state) {
  const std::uint8_t salt[16] = {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(norvane::age::Scrypt("bench", salt, 18));
  }
}

// 0 stands for every core (DefaultThreadCount).
BENCHMARK(EncryptAge)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecryptAge)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScryptDefaultWorkFactor)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
