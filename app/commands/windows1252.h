#pragma once

#include <cstdint>
#include <optional>

#include "crypto/exception.h"

namespace norvane {

// Text that cannot become the 8-bit bytes the ciphers see: a character outside the character
// set, text that is not valid UTF-8, or a passphrase that is too long.
class CharsetError : public Exception {
 public:
  using Exception::Exception;
};

// Windows-1252, the 8-bit character set of the files Norvane reads and writes. Its five
// unassigned values 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the C1 controls of the same
// value, so every byte is exactly one character and back.
char32_t CharOfByte(std::uint8_t byte) noexcept;
std::optional<std::uint8_t> ByteOfChar(char32_t c) noexcept;

}  // namespace norvane
