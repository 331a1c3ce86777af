#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/error_code.h"

namespace norvane {

// The English pattern of a code, with %1, %2 ... where its arguments go.
const char* ErrorPattern(ErrorCode code) noexcept;
// The text users see: the pattern with the arguments put in, in one pass, so an argument
// that itself holds "%2" stays as it is.
std::string ErrorText(ErrorCode code, const std::vector<std::string>& arguments);

// Every failure Norvane throws: a code, the names and numbers it concerns, and the English text
// made of them. The text never carries key material, digests or passphrases.
class Exception : public std::exception {
 public:
  explicit Exception(ErrorCode code, std::vector<std::string> arguments = {});

  ErrorCode Code() const noexcept { return code_; }
  const std::vector<std::string>& Arguments() const noexcept { return arguments_; }
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  ErrorCode code_;
  std::vector<std::string> arguments_;
  std::string message_;
};

}  // namespace norvane
