#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/windows1252.h"

namespace norvane {

// The display form used in text boxes: Windows-1252, except that the C0 controls other than
// TAB show as the control pictures U+2400 to U+241F, so no byte can break a box's lines.
// Reading back accepts both the picture and the control itself.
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

}  // namespace norvane
