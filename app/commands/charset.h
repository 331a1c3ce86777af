#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The display form used in text boxes: as above, except that the C0 controls other than TAB
// show as the control pictures U+2400 to U+241F, so no byte can break a box's lines. Reading
// back accepts both the picture and the control itself.
char32_t DisplayCharOfByte(std::uint8_t byte) noexcept;
std::optional<std::uint8_t> ByteOfDisplayChar(char32_t c) noexcept;

// Bytes of one line to display text, and back. The way back raises CharsetError naming the
// character and the line (lineNumber counts from 1) for a character outside the set.
std::u32string BytesToDisplayText(std::string_view bytes);
std::string BytesToDisplayUtf8(std::string_view bytes);
std::string DisplayTextToBytes(std::u32string_view text, std::size_t lineNumber);
std::string DisplayUtf8ToBytes(std::string_view utf8, std::size_t lineNumber);

// Whole lists of lines. The way back converts every line before it returns, so nothing is
// encrypted when one of them is refused.
std::vector<std::string> BytesToDisplayUtf8Lines(const std::vector<std::string>& lines);
std::vector<std::string> DisplayUtf8LinesToBytes(const std::vector<std::string>& utf8Lines);

// A passphrase holds at most this many characters.
inline constexpr std::size_t kMaxPassphraseChars = 32;

// Passphrase text to its bytes, one byte per character in Windows-1252 (no display form).
// Refuses a passphrase of more than kMaxPassphraseChars characters or with a character outside
// the set; the error names the character's position, never the character, since it is part
// of a secret.
std::string PassphraseToBytes(std::u32string_view passphrase);
std::string PassphraseUtf8ToBytes(std::string_view utf8);

// True when text is valid UTF-8 (of any characters).
bool IsUtf8(std::string_view text);

}  // namespace norvane
