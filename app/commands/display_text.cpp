#include "app/commands/display_text.h"

#include <cstdio>

#include "app/commands/utf8.h"

namespace norvane {

namespace {

constexpr char32_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL .. U+241F
constexpr std::uint8_t kTab = 0x09;

bool IsPictured(std::uint8_t byte) noexcept {
  return byte < 0x20 && byte != kTab;
}

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace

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

}  // namespace norvane
