#pragma once

#include <cstddef>
#include <cstdint>

#include "app/age/header.h"
#include "app/age/primitives.h"

namespace norvane::age {

// The payload: a 16-byte nonce, then the plaintext in chunks of 64 KiB, each sealed with
// ChaCha20-Poly1305 under the payload key and a nonce of its 11-byte big-endian index and a
// last-chunk flag. Only the last chunk may be short, and it is empty only when the whole
// plaintext is.
inline constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
inline constexpr std::size_t kSealedChunkBytes = kChunkBytes + kTagBytes;
inline constexpr std::size_t kPayloadNonceBytes = 16;

// HKDF-SHA-256(file key, payload nonce, "payload").
Key PayloadKey(const FileKey& fileKey, const std::uint8_t* payloadNonce);

AeadNonce ChunkNonce(std::uint64_t index, bool last) noexcept;

}  // namespace norvane::age
