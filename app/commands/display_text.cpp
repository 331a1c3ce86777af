#include "app/commands/display_text.h"

#include <array>
#include <cstdio>
#include <cstring>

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

[[noreturn]] void ThrowRefused(char32_t c, std::size_t lineNumber) {
  std::string shown;
  AppendUtf8(shown, c);
  throw CharsetError(ErrorCode::LineCharacterOutsideCharacterSet,
                     {std::to_string(lineNumber), shown, CodePointName(c)});
}

[[noreturn]] void ThrowNotUtf8(std::size_t lineNumber) {
  throw CharsetError(ErrorCode::LineNotUtf8, {std::to_string(lineNumber)});
}

// The display UTF-8 of every byte, three bytes of room and the length used.
struct DisplayUtf8 {
  char bytes[kMaxDisplayUtf8PerByte];
  std::uint8_t length;
};

const std::array<DisplayUtf8, 256>& DisplayUtf8Table() {
  static const std::array<DisplayUtf8, 256> table = [] {
    std::array<DisplayUtf8, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, DisplayCharOfByte(static_cast<std::uint8_t>(b)));
      std::memcpy(t[b].bytes, utf8.data(), utf8.size());
      t[b].length = static_cast<std::uint8_t>(utf8.size());
    }
    return t;
  }();
  return table;
}

// Every character the display form reads back lies below the last control picture.
constexpr char32_t kDisplayCharsEnd = kControlPictures + 0x20;

// The byte of every character below kDisplayCharsEnd, -1 for those outside the set.
const std::array<std::int16_t, kDisplayCharsEnd>& ByteOfDisplayCharTable() {
  static const std::array<std::int16_t, kDisplayCharsEnd> table = [] {
    std::array<std::int16_t, kDisplayCharsEnd> t{};
    for (char32_t c = 0; c < kDisplayCharsEnd; ++c) {
      const auto byte = ByteOfDisplayChar(c);
      t[c] = byte ? static_cast<std::int16_t>(*byte) : std::int16_t{-1};
    }
    return t;
  }();
  return table;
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
  std::string utf8(bytes.size() * kMaxDisplayUtf8PerByte, '\0');
  utf8.resize(BytesToDisplayUtf8To(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), utf8.data()));
  return utf8;
}

std::size_t BytesToDisplayUtf8To(const std::uint8_t* bytes, std::size_t size, char* out) noexcept {
  const auto& table = DisplayUtf8Table();
  char* o = out;
  for (std::size_t i = 0; i < size; ++i) {
    const DisplayUtf8& shown = table[bytes[i]];
    std::memcpy(o, shown.bytes, kMaxDisplayUtf8PerByte);
    o += shown.length;
  }
  return static_cast<std::size_t>(o - out);
}

std::size_t DisplayUtf8Decoder::Convert(std::string_view piece, bool endsLine, std::uint8_t* out) {
  const auto& table = ByteOfDisplayCharTable();
  std::size_t written = 0;
  const auto put = [&](char32_t c) {
    const std::int16_t byte = c < kDisplayCharsEnd ? table[c] : std::int16_t{-1};
    if (byte < 0 && !refused_) refused_ = true, firstRefused_ = c;
    out[written++] = static_cast<std::uint8_t>(byte);
  };
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
  const std::size_t size = piece.size();
  std::size_t i = 0;
  // First the rest of a character that the previous piece cut.
  while (pendingSize_ > 0 && i < size) {
    pending_[pendingSize_++] = bytes[i++];
    char32_t c;
    const int length = DecodeOneUtf8(pending_, pendingSize_, c);
    if (length < 0) ThrowNotUtf8(line_);
    if (length > 0) {
      put(c);
      pendingSize_ = 0;
    }
  }
  while (i < size) {
    if (bytes[i] < 0x80) {
      out[written++] = bytes[i++];
      continue;
    }
    char32_t c;
    const int length = DecodeOneUtf8(bytes + i, size - i, c);
    if (length < 0) ThrowNotUtf8(line_);
    if (length == 0) {
      pendingSize_ = size - i;
      std::memcpy(pending_, bytes + i, pendingSize_);
      break;
    }
    put(c);
    i += static_cast<std::size_t>(length);
  }
  if (endsLine) {
    if (pendingSize_ > 0) ThrowNotUtf8(line_);
    if (refused_) ThrowRefused(firstRefused_, line_);
    ++line_;
  }
  return written;
}

std::string DisplayTextToBytes(std::u32string_view text, std::size_t lineNumber) {
  std::string bytes;
  bytes.reserve(text.size());
  for (char32_t c : text) {
    const auto byte = ByteOfDisplayChar(c);
    if (!byte) ThrowRefused(c, lineNumber);
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

std::string DisplayUtf8ToBytes(std::string_view utf8, std::size_t lineNumber) {
  std::string bytes(utf8.size() + 1, '\0');
  DisplayUtf8Decoder decoder(lineNumber);
  bytes.resize(decoder.Convert(utf8, true, reinterpret_cast<std::uint8_t*>(bytes.data())));
  return bytes;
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
