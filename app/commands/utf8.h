#pragma once

#include <string>
#include <string_view>

namespace norvane {

// Appends the UTF-8 form of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Replaces out with the
// code points; false on any fault.
bool DecodeUtf8(std::string_view utf8, std::u32string& out);

}  // namespace norvane
