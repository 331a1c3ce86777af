#include "crypto/cipher_factory.h"

#include "crypto/ciphers/blowfish.h"
#include "crypto/ciphers/cast128.h"
#include "crypto/ciphers/gost.h"
#include "crypto/ciphers/idea.h"
#include "crypto/ciphers/misty1.h"
#include "crypto/ciphers/rijndael.h"

namespace norvane {

namespace {

template <class Cipher>
std::unique_ptr<TNrv_blockcipher> Make() {
  return std::make_unique<Cipher>();
}

// In the order of kCipherNames.
constexpr std::array<std::unique_ptr<TNrv_blockcipher> (*)(), kCipherCount> kMakers = {
    &Make<TNrv_blowfish>, &Make<TNrv_cast128>, &Make<TNrv_gost>,
    &Make<TNrv_rijndael>, &Make<TNrv_misty1>,  &Make<TNrv_idea>};

}  // namespace

std::unique_ptr<TNrv_blockcipher> CreateCipher(std::size_t index) {
  return index < kMakers.size() ? kMakers[index]() : nullptr;
}

std::optional<std::size_t> CipherIndex(std::string_view name) noexcept {
  for (std::size_t i = 0; i < kCipherCount; ++i) {
    if (kCipherNames[i] == name) return i;
  }
  return std::nullopt;
}

}  // namespace norvane
