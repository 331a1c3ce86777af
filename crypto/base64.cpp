#include "crypto/base64.h"

#include <array>
#include <cstdint>

#include "crypto/exception.h"

namespace norvane {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = 63;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

inline std::uint32_t Value(char c) {
  return kDecode[static_cast<unsigned char>(c)];
}

}  // namespace

std::size_t EncodeBase64To(const std::uint8_t* bytes, std::size_t n, char* out) noexcept {
  char* o = out;
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const std::uint32_t v =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
    o += 4;
  }
  if (i < n) {
    const std::uint32_t b1 = i + 1 < n ? bytes[i + 1] : 0;
    const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (b1 << 8);
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    o[3] = '=';
    o += 4;
  }
  return static_cast<std::size_t>(o - out);
}

std::size_t DecodeBase64GroupsTo(const char* text, std::size_t size, bool finalGroup,
                                 std::uint8_t* out) noexcept {
  if (size == 0) return 0;
  std::uint8_t* o = out;
  const std::size_t whole = finalGroup ? size - 4 : size;
  for (std::size_t i = 0; i < whole; i += 4) {
    const std::uint32_t v = (Value(text[i]) << 18) | (Value(text[i + 1]) << 12) |
                            (Value(text[i + 2]) << 6) | Value(text[i + 3]);
    o[0] = static_cast<std::uint8_t>(v >> 16);
    o[1] = static_cast<std::uint8_t>(v >> 8);
    o[2] = static_cast<std::uint8_t>(v);
    o += 3;
  }
  if (finalGroup) {
    const char* last = text + whole;
    const std::uint32_t x0 = Value(last[0]), x1 = Value(last[1]);
    const std::uint32_t x2 = Value(last[2]), x3 = Value(last[3]);
    *o++ = static_cast<std::uint8_t>(x0 * 4 + x1 / 16);
    if (last[2] != '=') {
      *o++ = static_cast<std::uint8_t>((x1 % 16) * 16 + x2 / 4);
      if (last[3] != '=') *o++ = static_cast<std::uint8_t>((x2 % 4) * 64 + x3);
    }
  }
  return static_cast<std::size_t>(o - out);
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '\0');
  EncodeBase64To(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out.data());
  return out;
}

std::string DecodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) throw Exception(ErrorCode::Base64IncorrectFormat);
  std::string out(text.size() / 4 * 3, '\0');
  out.resize(DecodeBase64GroupsTo(text.data(), text.size(), true,
                                  reinterpret_cast<std::uint8_t*>(out.data())));
  return out;
}

}  // namespace norvane
