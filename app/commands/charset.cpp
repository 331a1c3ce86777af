#include "app/commands/charset.h"

#include <array>
#include <cstdio>

#include "crypto/secure_fill.h"

namespace norvane {

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1. The five values
// the character set leaves unassigned stand for the C1 control of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr char32_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL .. U+241F
constexpr std::uint8_t kTab = 0x09;

bool IsPictured(std::uint8_t byte) noexcept {
  return byte < 0x20 && byte != kTab;
}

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

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. False on any fault.
bool DecodeUtf8(std::string_view utf8, std::u32string& out) {
  out.clear();
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    int extra;
    char32_t c;
    char32_t minimum;
    if (lead < 0x80) {
      extra = 0, c = lead, minimum = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (utf8.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// Scrubs a text that held passphrase characters before it is released.
struct ScrubText {
  std::u32string& text;
  ~ScrubText() { SecureFill(text.data(), text.size() * sizeof(char32_t), 0); }
};

}  // namespace

char32_t CharOfByte(std::uint8_t byte) noexcept {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

std::optional<std::uint8_t> ByteOfChar(char32_t c) noexcept {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<std::uint8_t>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

char32_t DisplayCharOfByte(std::uint8_t byte) noexcept {
  return IsPictured(byte) ? kControlPictures + byte : CharOfByte(byte);
}

std::optional<std::uint8_t> ByteOfDisplayChar(char32_t c) noexcept {
  if (c >= kControlPictures && c < kControlPictures + 0x20) {
    const auto byte = static_cast<std::uint8_t>(c - kControlPictures);
    if (IsPictured(byte)) return byte;
  }
  return ByteOfChar(c);
}

std::u32string BytesToDisplayText(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  for (char b : bytes) text += DisplayCharOfByte(static_cast<std::uint8_t>(b));
  return text;
}

std::string BytesToDisplayUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (char b : bytes) AppendUtf8(utf8, DisplayCharOfByte(static_cast<std::uint8_t>(b)));
  return utf8;
}

std::string DisplayTextToBytes(std::u32string_view text, std::size_t lineNumber) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) {
    const auto byte = ByteOfDisplayChar(c);
    if (!byte) {
      std::string shown;
      AppendUtf8(shown, c);
      throw CharsetError("Line " + std::to_string(lineNumber) + ": the character \"" + shown +
                         "\" (" + CodePointName(c) + ") is not in the Windows-1252 character set");
    }
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string DisplayUtf8ToBytes(std::string_view utf8, std::size_t lineNumber) {
  std::u32string text;
  if (!DecodeUtf8(utf8, text)) {
    throw CharsetError("Line " + std::to_string(lineNumber) + " is not valid UTF-8 text");
  }
  return DisplayTextToBytes(text, lineNumber);
}

std::vector<std::string> BytesToDisplayUtf8Lines(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const auto& line : lines) shown.push_back(BytesToDisplayUtf8(line));
  return shown;
}

std::vector<std::string> DisplayUtf8LinesToBytes(const std::vector<std::string>& utf8Lines) {
  std::vector<std::string> lines;
  lines.reserve(utf8Lines.size());
  for (std::size_t i = 0; i < utf8Lines.size(); ++i) {
    lines.push_back(DisplayUtf8ToBytes(utf8Lines[i], i + 1));
  }
  return lines;
}

std::string PassphraseToBytes(std::u32string_view passphrase) {
  if (passphrase.size() > kMaxPassphraseChars) {
    throw CharsetError("The passphrase is longer than " + std::to_string(kMaxPassphraseChars) +
                       " characters");
  }
  std::string bytes(passphrase.size(), '\0');
  for (std::size_t i = 0; i < passphrase.size(); ++i) {
    const auto byte = ByteOfChar(passphrase[i]);
    if (!byte) {
      SecureFill(bytes.data(), bytes.size(), 0);
      // The position, not the character: it is part of a secret.
      throw CharsetError("Character " + std::to_string(i + 1) +
                         " of the passphrase is not in the Windows-1252 character set");
    }
    bytes[i] = static_cast<char>(*byte);
  }
  return bytes;
}

bool IsUtf8(std::string_view text) {
  std::u32string decoded;
  const bool valid = DecodeUtf8(text, decoded);
  SecureFill(decoded.data(), decoded.size() * sizeof(char32_t), 0);
  return valid;
}

std::string PassphraseUtf8ToBytes(std::string_view utf8) {
  std::u32string text;
  ScrubText scrub{text};
  if (!DecodeUtf8(utf8, text)) throw CharsetError("The passphrase is not valid UTF-8 text");
  return PassphraseToBytes(text);
}

}  // namespace norvane
