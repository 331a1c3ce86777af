// The file commands in process, on a 64 MiB file in /dev/shm: encryption, and decryption on
// 1, 2, 4 and 8 threads, for every cipher. Reports input bytes per second. The end-to-end
// figures of norvane-cli, memory included, come from bench/file_bench.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "app/commands/file_commands.h"
#include "bench/scratch_folder.h"
#include "crypto/cipher_list.h"

namespace {

constexpr std::size_t kFileBytes = std::size_t{64} << 20;

const norvane::bench::ScratchFolder& TheScratch() {
  static const norvane::bench::ScratchFolder scratch("file-commands-bench", kFileBytes);
  return scratch;
}

norvane::FileCommandOptions Options(unsigned threads) {
  norvane::FileCommandOptions options;
  options.baseFolder = TheScratch().Folder();
  options.parallel.threads = threads;
  return options;
}

void EncryptFile(benchmark::State& state, std::size_t index) {
  const auto components = norvane::CreateCipherComponents();
  norvane::AlgorithmList algorithms(components);
  algorithms.Select(static_cast<int>(index));
  for (auto _ : state) {
    norvane::EncryptFileCommand("plain", "sealed", "bench", algorithms, Options(1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void DecryptFile(benchmark::State& state, std::size_t index) {
  const auto components = norvane::CreateCipherComponents();
  norvane::AlgorithmList algorithms(components);
  algorithms.Select(static_cast<int>(index));
  norvane::EncryptFileCommand("plain", "sealed", "bench", algorithms, Options(1));
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    norvane::DecryptFileCommand("sealed", "back", "bench", algorithms, Options(threads));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

const bool kRegistered = [] {
  const auto components = norvane::CreateCipherComponents();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string name = components[i]->Algorithm();
    benchmark::RegisterBenchmark(("EncryptFile/" + name).c_str(), EncryptFile, i)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("DecryptFile/" + name).c_str(), DecryptFile, i)
        ->ArgName("threads")
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
