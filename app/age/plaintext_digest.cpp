#include "app/age/plaintext_digest.h"

#include <algorithm>
#include <limits>

namespace norvane::age {

void PlaintextHash::Update(const std::uint8_t* data, std::size_t size) {
  // The hash takes lengths that fit its 32-bit count.
  constexpr std::size_t kMost = std::numeric_limits<std::int32_t>::max();
  while (size != 0) {
    const std::size_t take = std::min(size, kMost);
    sha1_.Update(data, static_cast<std::int32_t>(take));
    data += take;
    size -= take;
  }
}

PlaintextDigest PlaintextHash::Final() {
  PlaintextDigest digest;
  sha1_.Final(digest.data());
  sha1_.Init();
  return digest;
}

}  // namespace norvane::age
