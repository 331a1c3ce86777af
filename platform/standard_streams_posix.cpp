/*
 * Tells whether a descriptor is a terminal, and writes text with a single call whose result is
 * dropped.
 */
#include <unistd.h>

#include "platform/standard_streams.h"

namespace norvane::platform {

bool IsTerminal(int descriptor) noexcept {
  return ::isatty(descriptor) == 1;
}

void WriteUnchecked(int descriptor, std::string_view text) noexcept {
  [[maybe_unused]] const ssize_t ignored = ::write(descriptor, text.data(), text.size());
}

}  // namespace norvane::platform
