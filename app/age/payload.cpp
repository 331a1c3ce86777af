#include "app/age/payload.h"

namespace norvane::age {

Key PayloadKey(const FileKey& fileKey, const std::uint8_t* payloadNonce) {
  return HkdfSha256(fileKey, {payloadNonce, kPayloadNonceBytes}, "payload");
}

AeadNonce ChunkNonce(std::uint64_t index, bool last) noexcept {
  AeadNonce nonce{};
  for (int i = 10; i >= 0 && index != 0; --i, index >>= 8) {
    nonce[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(index);
  }
  nonce[11] = last ? 1 : 0;
  return nonce;
}

}  // namespace norvane::age
