#include <cstdlib>
#include <new>

#include "platform/secure_memory.h"

// The in-memory system (a browser's WebAssembly heap): no pages to lock and no core dumps, so
// secret blocks are ordinary heap blocks, wiped by their owner like everywhere else.
namespace norvane::platform {

std::size_t SecretPageBytes() noexcept {
  return 64;
}

void* AllocateSecretPages(std::size_t bytes) {
  void* block = std::aligned_alloc(SecretPageBytes(), bytes);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void ReleaseSecretPages(void* block, std::size_t) noexcept {
  std::free(block);
}

void KeepProcessOutOfCoreDumps() noexcept {}

}  // namespace norvane::platform
