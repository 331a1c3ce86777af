/*
 * Passes the name to pthreads and ignores its error result.
 */
#include "platform/thread_name.h"

#include <pthread.h>

namespace norvane::platform {

void NameThisThread(const char* name) noexcept {
  ::pthread_setname_np(::pthread_self(), name);
}

}  // namespace norvane::platform
