#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/blockcipher.h"

namespace norvane::test {

// The stored formats rebuilt from nothing but SHA-1 and the cipher's single-block ECB, so the
// commands are checked against the definition instead of against themselves.

// The container: key block = SHA-1(passphrase) + twelve 0xFF, key = its first 256 bits (or
// MaxKeySize), IV = E(all 0xFF); check block and body by CBC from the IV, a final piece
// XORed with E(last whole ciphertext block).
std::string ReferenceContainer(TNrv_blockcipher& cipher, std::string_view passphrase,
                               std::string_view plaintext);

// The text run: key = SHA-1(passphrase) cut to MaxKeySize, IV = E(all 0xFF); 8-bit CFB over
// the concatenation of all lines. Returns the raw ciphertext of each line.
std::vector<std::string> ReferenceCfbLines(TNrv_blockcipher& cipher, std::string_view passphrase,
                                           const std::vector<std::string>& lines);

}  // namespace norvane::test
