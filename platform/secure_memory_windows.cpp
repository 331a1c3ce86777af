#include <windows.h>

#include <new>

#include "platform/secure_memory.h"

namespace norvane::platform {

std::size_t SecretPageBytes() noexcept {
  static const std::size_t page = [] {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<std::size_t>(info.dwPageSize);
  }();
  return page;
}

void* AllocateSecretPages(std::size_t bytes) {
  void* block = ::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (block == nullptr) throw std::bad_alloc();
  // A request: the working-set quota may refuse it, and the bytes are still wiped.
  ::VirtualLock(block, bytes);
  return block;
}

void ReleaseSecretPages(void* block, std::size_t bytes) noexcept {
  ::VirtualUnlock(block, bytes);
  ::VirtualFree(block, 0, MEM_RELEASE);
}

void KeepProcessOutOfCoreDumps() noexcept {
  // No Windows Error Reporting dialog, and with it no crash dump offered for upload.
  ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

}  // namespace norvane::platform
