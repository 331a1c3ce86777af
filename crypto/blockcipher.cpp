#include "crypto/blockcipher.h"

#include <array>
#include <cstdint>

#include "crypto/exception.h"
#include "crypto/secret_bytes.h"
#include "crypto/sha1.h"

namespace norvane {

void TNrv_blockcipher::ThrowNotInitialized() const {
  throw Exception(ErrorCode::NotInitialized, {Algorithm()});
}

void TNrv_blockcipher::ThrowInvalidKeySize(std::int32_t keySize) const {
  throw Exception(ErrorCode::InvalidKeySize, {Algorithm(), std::to_string(keySize)});
}

void TNrv_blockcipher::InitFromPassphrase(std::string_view passphrase) {
  TNrv_sha1 hash;
  hash.Init();
  hash.UpdateString(passphrase);
  std::array<std::uint8_t, TNrv_sha1::kDigestBytes> digest;
  const WipeWhenDone wipeDigest(digest, 0xFF);
  hash.Final(digest.data());
  const std::int32_t keySize = MaxKeySize() < hash.HashSize() ? MaxKeySize() : hash.HashSize();
  Init(digest.data(), keySize);
}

}  // namespace norvane
