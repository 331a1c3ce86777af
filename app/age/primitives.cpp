#include "app/age/primitives.h"

#include <sodium.h>

#include <cstring>
#include <mutex>

#include "app/age/age_errors.h"
#include "crypto/secure_fill.h"

namespace norvane::age {

namespace {

static_assert(crypto_aead_chacha20poly1305_ietf_KEYBYTES == kKeyBytes);
static_assert(crypto_aead_chacha20poly1305_ietf_NPUBBYTES == kNonceBytes);
static_assert(crypto_aead_chacha20poly1305_ietf_ABYTES == kTagBytes);

// sodium_init is safe to call more than once, but it must have run before the generator is
// used from several threads.
void EnsureSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) throw AgeError(ErrorCode::CryptoLibraryCouldNotStart);
  });
}

}  // namespace

void RandomBytes(std::span<std::uint8_t> data) {
  EnsureSodium();
  randombytes_buf(data.data(), data.size());
}

Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.data(), key.size());
  crypto_auth_hmacsha256_update(&state, message.data(), message.size());
  Digest mac;
  crypto_auth_hmacsha256_final(&state, mac.data());
  SecureFillObject(state, 0);
  return mac;
}

Key HkdfSha256(std::span<const std::uint8_t> ikm, std::span<const std::uint8_t> salt,
               std::string_view info) {
  // Extract: PRK = HMAC(salt, IKM), an empty salt standing for 32 zero bytes. Expand: T(1) =
  // HMAC(PRK, info || 0x01), all the output asked for.
  static constexpr std::array<std::uint8_t, 32> kZeroSalt{};
  Digest prk = HmacSha256(salt.empty() ? std::span<const std::uint8_t>(kZeroSalt) : salt, ikm);
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, prk.data(), prk.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(info.data()),
                                info.size());
  const unsigned char counter = 1;
  crypto_auth_hmacsha256_update(&state, &counter, 1);
  Key okm;
  crypto_auth_hmacsha256_final(&state, okm.data());
  SecureFillObject(state, 0);
  SecureFillObject(prk, 0);
  return okm;
}

bool EqualConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) noexcept {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

Key Scrypt(std::string_view passphrase, std::span<const std::uint8_t> salt, int logN) {
  EnsureSodium();
  Key key;
  // The library wants a pointer even for an empty passphrase.
  static constexpr std::uint8_t kNothing = 0;
  const auto* bytes =
      passphrase.empty() ? &kNothing : reinterpret_cast<const std::uint8_t*>(passphrase.data());
  const int failed =
      crypto_pwhash_scryptsalsa208sha256_ll(bytes, passphrase.size(), salt.data(), salt.size(),
                                            std::uint64_t{1} << logN, 8, 1, key.data(), key.size());
  if (failed != 0) {
    SecureFillObject(key, 0);
    throw AgeError(ErrorCode::NotEnoughMemoryForScrypt, {std::to_string(logN)});
  }
  return key;
}

void Seal(const Key& key, const AeadNonce& nonce, std::span<const std::uint8_t> plaintext,
          std::uint8_t* out) noexcept {
  crypto_aead_chacha20poly1305_ietf_encrypt(out, nullptr, plaintext.data(), plaintext.size(),
                                            nullptr, 0, nullptr, nonce.data(), key.data());
}

bool Open(const Key& key, const AeadNonce& nonce, std::span<const std::uint8_t> ciphertext,
          std::uint8_t* out) noexcept {
  if (ciphertext.size() < kTagBytes) return false;
  return crypto_aead_chacha20poly1305_ietf_decrypt(out, nullptr, nullptr, ciphertext.data(),
                                                   ciphertext.size(), nullptr, 0, nonce.data(),
                                                   key.data()) == 0;
}

}  // namespace norvane::age
