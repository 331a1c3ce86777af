// The cost of one strength estimate, which the window pays on every keystroke, and of one
// generated passphrase.
#include <benchmark/benchmark.h>

#include <string>

#include "app/commands/passphrase_generator.h"
#include "app/commands/passphrase_strength.h"

namespace {

using norvane::PassphraseFormat;

std::string Generated(std::size_t length) {
  std::string text(length, '\0');
  norvane::GeneratePassphrase(text);
  return text;
}

void Estimate(benchmark::State& state, const std::string& passphrase) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        norvane::EstimatePassphrase(passphrase, PassphraseFormat::Container()));
  }
}

void BM_EstimateWords(benchmark::State& state) {
  Estimate(state, std::string("correct horse battery staple zebra").substr(0, 32));
}
void BM_EstimateGenerated(benchmark::State& state) {
  Estimate(state, Generated(static_cast<std::size_t>(state.range(0))));
}
void BM_Generate(benchmark::State& state) {
  std::string text(static_cast<std::size_t>(state.range(0)), '\0');
  for (auto _ : state) {
    norvane::GeneratePassphrase(text);
    benchmark::DoNotOptimize(text.data());
  }
}

}  // namespace

BENCHMARK(BM_EstimateWords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EstimateGenerated)->Arg(8)->Arg(20)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Generate)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
