#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// RFC 4648 base64 of one byte string, standard alphabet with padding, no line breaks.
std::string EncodeBase64(std::string_view bytes);

// Tests only that the length is a multiple of 4 ("Base64: Incorrect string format"); every
// character outside A-Z a-z 0-9 + reads as 63, and only the last group's '=' are padding.
std::string DecodeBase64(std::string_view text);

// The same two into buffers the caller owns, for text that comes in pieces. Encoding writes
// 4 * ((size + 2) / 3) characters, the last group padded. Decoding takes whole groups of 4
// (size a multiple of 4) and writes at most size / 4 * 3 bytes; only with finalGroup are the
// last group's '=' padding. Each returns the count written.
std::size_t EncodeBase64To(const std::uint8_t* bytes, std::size_t size, char* out) noexcept;
std::size_t DecodeBase64GroupsTo(const char* text, std::size_t size, bool finalGroup,
                                 std::uint8_t* out) noexcept;

}  // namespace norvane
