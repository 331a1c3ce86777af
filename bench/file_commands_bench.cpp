// The file commands in process, on a 64 MiB file in /dev/shm: encryption, and decryption on
// 1, 2, 4 and 8 threads, for every cipher, and rekeying for a few pairs. Reports input bytes
// per second. The end-to-end
// figures of norvane-cli, memory included, come from bench/file_bench.sh.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "app/commands/file_commands.h"
#include "app/commands/rekey_command.h"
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

// A container rekeyed in place, back and forth between two ciphers and two passphrases: one
// pass that decrypts and encrypts, one that reads the result back.
void Rekey(benchmark::State& state, std::size_t from, std::size_t to) {
  const auto oldComponents = norvane::CreateCipherComponents();
  const auto newComponents = norvane::CreateCipherComponents();
  norvane::AlgorithmList algorithms(oldComponents), other(newComponents);
  algorithms.Select(static_cast<int>(from));
  norvane::EncryptFileCommand("plain", "sealed", "bench", algorithms, Options(1));
  const std::string path = TheScratch().Folder() + "/sealed";
  bool there = false;
  for (auto _ : state) {
    algorithms.Select(static_cast<int>(there ? to : from));
    other.Select(static_cast<int>(there ? from : to));
    // The passphrase changes too, so that a cipher can go to itself.
    norvane::RekeyContainerFile(path, there ? "other" : "bench", algorithms,
                                there ? "bench" : "other", other);
    there = !there;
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
  for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 3}, {3, 3}}) {
    const std::string name = components[from]->Algorithm() + "-" + components[to]->Algorithm();
    benchmark::RegisterBenchmark(("Rekey/" + name).c_str(), Rekey, from, to)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
