#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::age {

// RFC 4648 Base64 with the standard alphabet, as age writes it: without padding in the header,
// with padding in the armor.
std::string EncodeBase64Unpadded(const std::uint8_t* data, std::size_t size);
std::string EncodeBase64Padded(const std::uint8_t* data, std::size_t size);

// Only the canonical encoding decodes: characters of the alphabet alone, the unused low bits
// of the last character zero, and padding exactly where it belongs (none for Unpadded, to a
// multiple of four for Padded). Anything else is nullopt.
std::optional<std::vector<std::uint8_t>> DecodeBase64Unpadded(std::string_view text);
std::optional<std::vector<std::uint8_t>> DecodeBase64Padded(std::string_view text);

}  // namespace norvane::age
