/*
 * Fills the buffer by repeated getrandom calls, retrying after signals.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/random_bytes.h"

namespace norvane::platform {

void FillRandomBytes(void* bytes, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(bytes);
  std::size_t filled = 0;
  while (filled < size) {
    // One call may give less than asked: with 300 wanted and 256 got, the next asks for 44 at
    // offset 256.
    const ssize_t got = ::getrandom(out + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace norvane::platform
