#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/random_bytes.h"

namespace norvane::platform {

// The browser's crypto.getRandomValues, which getentropy reaches, gives 256 bytes a call.
void FillRandomBytes(void* bytes, std::size_t size) {
  auto* out = static_cast<std::uint8_t*>(bytes);
  while (size > 0) {
    const std::size_t piece = std::min<std::size_t>(size, 256);
    if (::getentropy(out, piece) != 0) {
      throw std::system_error(errno, std::generic_category(), "getentropy");
    }
    out += piece;
    size -= piece;
  }
}

}  // namespace norvane::platform
