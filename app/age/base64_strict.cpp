#include "app/age/base64_strict.h"

#include <array>

namespace norvane::age {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeValues() {
  std::array<std::int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = std::int8_t(i);
  return values;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();

std::string Encode(const std::uint8_t* data, std::size_t size, bool pad) {
  std::string text;
  text.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v =
        std::uint32_t{data[i]} << 16 | std::uint32_t{data[i + 1]} << 8 | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text += kAlphabet[(v >> shift) & 63];
  }
  const std::size_t rest = size - i;
  if (rest != 0) {
    std::uint32_t v = std::uint32_t{data[i]} << 16;
    if (rest == 2) v |= std::uint32_t{data[i + 1]} << 8;
    text += kAlphabet[(v >> 18) & 63];
    text += kAlphabet[(v >> 12) & 63];
    if (rest == 2) text += kAlphabet[(v >> 6) & 63];
    if (pad) text.append(3 - rest, '=');
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> DecodeUnpadded(std::string_view text) {
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int held = 0;
  for (const char c : text) {
    const int value = kValues[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>(bits >> held));
      bits &= (1u << held) - 1;
    }
  }
  // A canonical encoder leaves the bits past the last byte zero.
  if (bits != 0) return std::nullopt;
  return bytes;
}

}  // namespace

std::string EncodeBase64Unpadded(const std::uint8_t* data, std::size_t size) {
  return Encode(data, size, false);
}

std::string EncodeBase64Padded(const std::uint8_t* data, std::size_t size) {
  return Encode(data, size, true);
}

std::optional<std::vector<std::uint8_t>> DecodeBase64Unpadded(std::string_view text) {
  return DecodeUnpadded(text);
}

std::optional<std::vector<std::uint8_t>> DecodeBase64Padded(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  // A group of four never ends in three padding characters, nor does an unpadded one end short.
  const std::string_view body = text.substr(0, text.size() - padding);
  if (padding != 0 && body.size() % 4 != 4 - padding) return std::nullopt;
  return DecodeUnpadded(body);
}

}  // namespace norvane::age
