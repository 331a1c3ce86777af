// SHA-1 throughput on each of its paths, in process: the whole-block code alone (portable and
// SHA instructions) and the hash component as its callers use it, 64 KiB at a time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "crypto/cpu_features.h"
#include "crypto/sha1.h"
#include "crypto/sha1_blocks.h"

namespace {

constexpr std::size_t kBytes = 64 * 1024;

void Blocks(benchmark::State& state, norvane::sha1::BlocksFunction blocks) {
  std::vector<std::uint8_t> data(kBytes, 0x5A);
  std::uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  for (auto _ : state) {
    blocks(h, data.data(), kBytes / 64);
    benchmark::DoNotOptimize(h);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}

void Portable(benchmark::State& state) {
  Blocks(state, &norvane::sha1::PortableBlocks);
}

void ShaInstructions(benchmark::State& state) {
  if (!norvane::cpu::ShaNiUsable()) {
    state.SkipWithError("this processor has no SHA instructions");
    return;
  }
  Blocks(state, &norvane::sha1::ShaNiBlocks);
}

void Component(benchmark::State& state) {
  std::vector<std::uint8_t> data(kBytes, 0x5A);
  norvane::TNrv_sha1 hash;
  hash.Init();
  for (auto _ : state) hash.Update(data.data(), static_cast<std::int32_t>(kBytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
  state.SetLabel(hash.UsesShaInstructions() ? "SHA instructions" : "portable");
}

}  // namespace

BENCHMARK(Portable);
BENCHMARK(ShaInstructions);
BENCHMARK(Component);
BENCHMARK_MAIN();
