#pragma once

#include <string>

#include "crypto/exception.h"

namespace norvane::age {

// An age file that cannot be read or written as asked: not an age file, a damaged or altered
// one, one protected otherwise than by a passphrase. The message is what the user sees.
class AgeError : public Exception {
 public:
  explicit AgeError(std::string message) : Exception(std::move(message)) {}
};

// The file asks for more scrypt work than the reader allows; a higher maximum opens it.
class WorkFactorTooHigh : public AgeError {
 public:
  WorkFactorTooHigh(const std::string& requested, int maximum);
  int Maximum() const noexcept { return maximum_; }

 private:
  int maximum_;
};

// Failures of the header as written: its lines, its Base64, its recipient.
AgeError DamagedHeader(const std::string& detail);
// The header's MAC, a chunk's tag, a missing last chunk or bytes after it.
AgeError DamagedPayload(const std::string& detail);
// ASCII armor that is not strict PEM.
AgeError DamagedArmor(const std::string& detail);

}  // namespace norvane::age
