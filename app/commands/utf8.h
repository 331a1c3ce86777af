#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// One character of strict UTF-8 from the start of the available bytes: its length (1 to 4)
// with the code point in c, 0 when the bytes so far are a valid start of a character that
// goes on past them, -1 when they cannot start one.
int DecodeOneUtf8(const std::uint8_t* bytes, std::size_t available, char32_t& c) noexcept;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Replaces out with the
// code points; false on any fault.
bool DecodeUtf8(std::string_view utf8, std::u32string& out);

}  // namespace norvane
