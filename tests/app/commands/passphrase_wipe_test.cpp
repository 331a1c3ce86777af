// The strength estimate leaves no copy of the passphrase in memory it gives back. Its own
// program, since it replaces the global operator new and delete to look into every block freed
// while an estimate runs.
#include <malloc.h>
#include <string.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/commands/passphrase_strength.h"

namespace {

std::atomic<bool> watching{false};
std::atomic<int> blocksWithPassphrase{0};
const std::string* watched = nullptr;

void Inspect(void* block) noexcept {
  if (!watching.load() || block == nullptr) return;
  if (memmem(block, malloc_usable_size(block), watched->data(), watched->size()) != nullptr) {
    ++blocksWithPassphrase;
  }
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  Inspect(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Inspect(block);
  std::free(block);
}

namespace norvane {
namespace {

TEST(PassphraseStrengthWipe, NoFreedBlockHoldsThePassphrase) {
  for (const std::string passphrase : {"Zebra!Quilt9Mango", "xK7p", "purple monkey dishwasher"}) {
    watched = &passphrase;
    blocksWithPassphrase = 0;
    watching = true;
    const StrengthEstimate estimate = EstimatePassphrase(passphrase, PassphraseFormat::Container());
    watching = false;
    EXPECT_GE(estimate.guessesLog10, 0);
    EXPECT_EQ(blocksWithPassphrase.load(), 0) << passphrase;
  }
}

}  // namespace
}  // namespace norvane
