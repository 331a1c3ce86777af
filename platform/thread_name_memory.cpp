#include "platform/thread_name.h"

namespace norvane::platform {

// The browser's workers have no names that its tools would show.
void NameThisThread(const char*) noexcept {}

}  // namespace norvane::platform
