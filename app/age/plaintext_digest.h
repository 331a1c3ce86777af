#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/sha1.h"

namespace norvane::age {

// The digest taken of a plaintext on its way through one reading or writing, so that another
// pass over the same data can be checked against it (migrating compares what it read from the
// container with what the new file gives back). A check of our own pipeline against slips,
// not a security boundary, so it is the project's own SHA-1.
using PlaintextDigest = std::array<std::uint8_t, TNrv_sha1::kDigestBytes>;

class PlaintextHash {
 public:
  PlaintextHash() { sha1_.Init(); }
  void Update(const std::uint8_t* data, std::size_t size);
  PlaintextDigest Final();

 private:
  TNrv_sha1 sha1_;
};

}  // namespace norvane::age
