#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <new>

#include "platform/secure_memory.h"

namespace norvane::platform {

std::size_t SecretPageBytes() noexcept {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

void* AllocateSecretPages(std::size_t bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  // Both are requests: an old kernel or a small RLIMIT_MEMLOCK refuses them, and the bytes
  // are still wiped however they end.
  ::madvise(block, bytes, MADV_DONTDUMP);
  ::mlock(block, bytes);
  return block;
}

void ReleaseSecretPages(void* block, std::size_t bytes) noexcept {
  ::munlock(block, bytes);
  ::munmap(block, bytes);
}

void KeepProcessOutOfCoreDumps() noexcept {
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace norvane::platform
