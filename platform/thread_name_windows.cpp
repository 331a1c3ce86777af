#include <pthread.h>

#include "platform/thread_name.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

// SetThreadDescription came with Windows 10 1607; it is looked up so that an older system
// (or wine without it) starts the program all the same and only goes without names. The
// standard threads of this toolchain are winpthreads threads, whose handle it hands out.
void NameThread(std::thread& thread, const char* name) noexcept {
  using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto describe = reinterpret_cast<Describe>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (describe == nullptr) return;
  const HANDLE handle = ::pthread_gethandle(thread.native_handle());
  if (handle == nullptr) return;
  try {
    describe(handle, windows::Wide(name).c_str());
  } catch (...) {
  }
}

}  // namespace norvane::platform
