// What finding a container's cipher costs: each cipher's key schedule and check block, the
// check blocks of all six made once for a run, the comparison each file then costs, and a small
// file decrypted with its cipher named, found through blocks made once, or found through blocks
// made anew for the file. Files are in /dev/shm.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/container_cipher.h"
#include "app/commands/file_commands.h"
#include "bench/scratch_folder.h"
#include "crypto/cipher_list.h"
#include "crypto/secret_bytes.h"

namespace {

constexpr const char* kPassphrase = "bench passphrase";
constexpr std::size_t kSmallFileBytes = 4096;

void KeySchedule(benchmark::State& state, std::size_t index) {
  const auto components = norvane::CreateCipherComponents();
  norvane::TNrv_blockcipher& cipher = *components[index];
  norvane::SecretBytes::Fixed<norvane::kKeyBlockBytes> keyBlock, checkBlock;
  for (auto _ : state) {
    norvane::KeyForContainer(kPassphrase, cipher, keyBlock.Data(), checkBlock.Data());
    benchmark::DoNotOptimize(checkBlock.Data());
    cipher.Wipe();
  }
}

void BM_CheckBlocksOfEveryCipher(benchmark::State& state) {
  const auto components = norvane::CreateCipherComponents();
  const norvane::AlgorithmList algorithms(components);
  for (auto _ : state) {
    const norvane::ContainerCheckBlocks blocks(kPassphrase, algorithms);
    benchmark::DoNotOptimize(&blocks);
  }
}

void BM_Match(benchmark::State& state) {
  const auto components = norvane::CreateCipherComponents();
  const norvane::AlgorithmList algorithms(components);
  const norvane::ContainerCheckBlocks blocks(kPassphrase, algorithms);
  std::uint8_t stored[norvane::kKeyBlockBytes] = {};
  for (auto _ : state) benchmark::DoNotOptimize(blocks.Match(stored));
}

// One small container of the last cipher (IDEA), so that a search goes through the whole list.
enum class Finding { Named, BlocksOncePerRun, BlocksPerFile };

void DecryptSmallFile(benchmark::State& state, Finding finding) {
  const norvane::bench::ScratchFolder scratch("container-cipher-bench", kSmallFileBytes);
  const auto components = norvane::CreateCipherComponents();
  norvane::AlgorithmList algorithms(components);
  algorithms.Select(static_cast<int>(components.size() - 1));
  norvane::FileCommandOptions options;
  options.baseFolder = scratch.Folder();
  norvane::EncryptFileCommand("plain", "sealed", kPassphrase, algorithms, options);
  const norvane::ContainerCheckBlocks once(kPassphrase, algorithms);
  for (auto _ : state) {
    std::optional<norvane::ContainerCheckBlocks> fresh;
    if (finding == Finding::BlocksOncePerRun) options.candidates = &once;
    if (finding == Finding::BlocksPerFile)
      options.candidates = &fresh.emplace(kPassphrase, algorithms);
    benchmark::DoNotOptimize(
        norvane::DecryptFileCommand("sealed", "back", kPassphrase, algorithms, options));
  }
}

const bool kRegistered = [] {
  const auto components = norvane::CreateCipherComponents();
  for (std::size_t i = 0; i < components.size(); ++i) {
    benchmark::RegisterBenchmark(("KeySchedule/" + components[i]->Algorithm()).c_str(), KeySchedule,
                                 i)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("DecryptSmallFile/named", DecryptSmallFile, Finding::Named)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("DecryptSmallFile/found, blocks once per run", DecryptSmallFile,
                               Finding::BlocksOncePerRun)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("DecryptSmallFile/found, blocks per file", DecryptSmallFile,
                               Finding::BlocksPerFile)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace

BENCHMARK(BM_CheckBlocksOfEveryCipher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Match)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
