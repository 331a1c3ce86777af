#pragma once

#include <string>

#include "app/commands/passphrase_generator.h"

namespace norvane::test {

// A fresh generated passphrase as a string, for tests that need random strong ones.
inline std::string GeneratedPassphrase(std::size_t length) {
  std::string text(length, '\0');
  GeneratePassphrase(text);
  return text;
}

}  // namespace norvane::test
