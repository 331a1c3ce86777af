#include "app/commands/utf8.h"

#include <cstddef>
#include <cstdint>

namespace norvane {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int DecodeOneUtf8(const std::uint8_t* bytes, std::size_t available, char32_t& c) noexcept {
  const std::uint8_t lead = bytes[0];
  int extra;
  char32_t minimum;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  for (int k = 1; k <= extra; ++k) {
    if (static_cast<std::size_t>(k) >= available) return 0;
    const std::uint8_t next = bytes[k];
    if ((next & 0xC0) != 0x80) return -1;
    c = (c << 6) | (next & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
  return extra + 1;
}

bool DecodeUtf8(std::string_view utf8, std::u32string& out) {
  out.clear();
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const int length = DecodeOneUtf8(bytes + i, utf8.size() - i, c);
    if (length <= 0) return false;
    out += c;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace norvane
