#pragma once

#include <string>
#include <vector>

#include "crypto/exception.h"

namespace norvane::age {

// An age file that cannot be read or written as asked: not an age file, a damaged or altered
// one, one protected otherwise than by a passphrase.
class AgeError : public Exception {
 public:
  explicit AgeError(ErrorCode code, std::vector<std::string> arguments = {})
      : Exception(code, std::move(arguments)) {}
};

// The file asks for more scrypt work than the reader allows; a higher maximum opens it.
class WorkFactorTooHigh : public AgeError {
 public:
  WorkFactorTooHigh(const std::string& requested, int maximum)
      : AgeError(ErrorCode::WorkFactorTooHigh, {requested, std::to_string(maximum)}),
        maximum_(maximum) {}
  int Maximum() const noexcept { return maximum_; }

 private:
  int maximum_;
};

}  // namespace norvane::age
