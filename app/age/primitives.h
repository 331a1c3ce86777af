#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace norvane::age {

// The primitives an age file is made of. This unit is the only one that talks to libsodium.

inline constexpr std::size_t kKeyBytes = 32;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kNonceBytes = 12;

using Key = std::array<std::uint8_t, kKeyBytes>;
using Digest = std::array<std::uint8_t, 32>;
using AeadNonce = std::array<std::uint8_t, kNonceBytes>;

// Fills data with bytes from the system's generator.
void RandomBytes(std::span<std::uint8_t> data);

// RFC 5869 with SHA-256, for at most 32 bytes of output: one extract, one expand block.
Key HkdfSha256(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt,
               std::string_view info);

Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

// Equal in time that depends only on the length.
bool EqualConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) noexcept;

// scrypt with r = 8, p = 1 and N = 2^logN (RFC 7914). Raises AgeError when the memory it needs
// cannot be had.
Key Scrypt(std::string_view passphrase, std::span<const std::uint8_t> salt, int logN);

// ChaCha20-Poly1305 (RFC 8439). Seal writes plaintext.size() + 16 bytes to out; Open writes
// ciphertext.size() - 16 bytes and returns false, with out wiped, when the tag does not match.
// In and out may be the same bytes.
void Seal(const Key& key, const AeadNonce& nonce, std::span<const std::uint8_t> plaintext,
          std::uint8_t* out) noexcept;
bool Open(const Key& key, const AeadNonce& nonce, std::span<const std::uint8_t> ciphertext,
          std::uint8_t* out) noexcept;

}  // namespace norvane::age
