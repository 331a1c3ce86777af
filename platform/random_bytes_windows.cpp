/*
 * Fills the buffer from the system's preferred generator in pieces that fit a ULONG, throwing at
 * the first piece refused.
 */
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/random_bytes.h"

namespace norvane::platform {

void FillRandomBytes(void* bytes, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(bytes);
  while (size > 0) {
    // Capped before the cast: 4 GiB cast straight to the 32-bit ULONG would be 0, and the loop
    // would make no progress.
    const auto piece =
        static_cast<ULONG>(std::min<std::size_t>(size, std::numeric_limits<ULONG>::max()));
    const NTSTATUS status = ::BCryptGenRandom(nullptr, out, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status != 0) {
      throw std::system_error(static_cast<int>(status), std::system_category(), "BCryptGenRandom");
    }
    out += piece;
    size -= piece;
  }
}

}  // namespace norvane::platform
