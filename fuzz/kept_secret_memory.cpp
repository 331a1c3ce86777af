// The container targets' memory for secrets, in place of the system's pages (see
// CMakeLists.txt): heap blocks, which the address sanitizer watches, and for the large ones
// one block kept from input to input. A block above the sanitizer's largest size class is
// mapped afresh for every allocation, its pages faulted in one by one, and unmapped again when
// it leaves the quarantine; the commands' chunk rings are such blocks, several an input. The
// kept block is poisoned while nobody holds it, and past the bytes asked for while someone
// does, so a use after release or past the end is still found.
#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/secure_memory.h"

namespace norvane::platform {

namespace {

constexpr std::size_t kGranule = 64;
// The sanitizer's own allocator reuses blocks up to 128 KiB; from here on the kept block serves.
constexpr std::size_t kLargeBytes = std::size_t{64} << 10;

struct KeptBlock {
  std::mutex mutex;
  char* block = nullptr;
  std::size_t capacity = 0;
  bool held = false;
};

// Never destroyed: blocks of static owners are released after the statics' destructors run.
KeptBlock& Kept() {
  static KeptBlock* const kept = new KeptBlock;
  return *kept;
}

void* HeapBlock(std::size_t bytes) {
  void* block = std::aligned_alloc(kGranule, bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

std::size_t SecretPageBytes() noexcept {
  return kGranule;
}

void* AllocateSecretPages(std::size_t bytes) {
  if (bytes >= kLargeBytes) {
    KeptBlock& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    if (!kept.held) {
      if (kept.capacity < bytes) {
        ASAN_UNPOISON_MEMORY_REGION(kept.block, kept.capacity);
        std::free(kept.block);
        kept.block = nullptr;
        kept.capacity = 0;
        kept.block = static_cast<char*>(HeapBlock(bytes));
        kept.capacity = bytes;
      }
      kept.held = true;
      ASAN_UNPOISON_MEMORY_REGION(kept.block, bytes);
      ASAN_POISON_MEMORY_REGION(kept.block + bytes, kept.capacity - bytes);
      return kept.block;
    }
  }
  return HeapBlock(bytes);
}

void ReleaseSecretPages(void* block, std::size_t) noexcept {
  KeptBlock& kept = Kept();
  {
    const std::lock_guard lock(kept.mutex);
    if (block == kept.block && kept.held) {
      ASAN_POISON_MEMORY_REGION(kept.block, kept.capacity);
      kept.held = false;
      return;
    }
  }
  std::free(block);
}

void KeepProcessOutOfCoreDumps() noexcept {}

}  // namespace norvane::platform
