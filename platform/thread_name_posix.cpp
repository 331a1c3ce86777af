#include "platform/thread_name.h"

#include <pthread.h>

namespace norvane::platform {

void NameThread(std::thread& thread, const char* name) noexcept {
  ::pthread_setname_np(thread.native_handle(), name);
}

}  // namespace norvane::platform
