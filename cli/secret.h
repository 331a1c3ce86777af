#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "crypto/secret_bytes.h"
#include "crypto/secure_fill.h"

namespace norvane::cli {

// A passphrase held in SecretBytes: out of core dumps while it lives, overwritten when it goes.
class Secret {
 public:
  Secret() = default;
  explicit Secret(SecretBytes bytes) noexcept : bytes_(std::move(bytes)) {}
  // Copies value and overwrites its whole buffer: a string that shrank keeps old bytes beyond
  // its size, and a short one keeps them in itself.
  explicit Secret(std::string&& value) {
    bytes_.Append(value);
    SecureFill(value.data(), value.capacity(), 0);
  }

  std::string_view Value() const noexcept { return bytes_.View(); }

 private:
  SecretBytes bytes_;
};

}  // namespace norvane::cli
