#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/age/byte_stream.h"
#include "app/age/primitives.h"

namespace norvane::age {

inline constexpr std::size_t kFileKeyBytes = 16;
using FileKey = std::array<std::uint8_t, kFileKeyBytes>;

// "-> type arg...", then the body.
struct Stanza {
  std::vector<std::string> args;
  std::vector<std::uint8_t> body;
};

struct Header {
  std::vector<Stanza> stanzas;
  // The bytes the MAC covers: every line up to the MAC line and its "---".
  std::string macInput;
  Digest mac{};
};

inline constexpr char kVersionLine[] = "age-encryption.org/v1";

// Reads the header up to and including the MAC line, leaving the reader at the payload.
// A file that does not start like an age file raises "Not an age file"; a malformed header
// raises an AgeError. Only the form is checked here, not the MAC.
Header ReadHeader(LineReader& reader);

// The version line and the stanzas, each body in lines of 64 Base64 characters and a shorter
// last one, then "---": what the MAC covers.
std::string HeaderWithoutMac(const std::vector<Stanza>& stanzas);
// " <MAC>\n", which completes HeaderWithoutMac.
std::string MacLineEnd(const Digest& mac);

// HMAC-SHA-256 under HKDF-SHA-256(file key, "", "header").
Digest HeaderMac(const FileKey& fileKey, const std::string& macInput);

}  // namespace norvane::age
