#pragma once

#include <optional>
#include <string_view>

#include "app/age/byte_stream.h"
#include "app/age/header.h"
#include "platform/file.h"

namespace norvane::age {

// What the header of an age file gave for a passphrase that opens it. The file key is wiped
// with this object.
struct OpenedAgeHeader {
  OpenedAgeHeader() = default;
  OpenedAgeHeader(const OpenedAgeHeader&) = delete;
  OpenedAgeHeader& operator=(const OpenedAgeHeader&) = delete;
  OpenedAgeHeader(OpenedAgeHeader&& other) noexcept;
  ~OpenedAgeHeader();

  FileKey fileKey{};
  int workFactor = 0;
  bool armored = false;
};

// True when the first byte read of an age file says it is armored: the armor starts with
// white space or '-', the binary header with 'a'.
bool IsArmorStart(std::uint8_t first) noexcept;

// Reads the header of the age file on fd from where it stands (its start), binary or armored,
// and checks the passphrase against it: the scrypt stanza must open and the header must match
// its MAC. Nothing after the header is read, so the payload is neither checked nor needed.
// Nothing when the passphrase does not open it; a malformed header or a MAC that does not
// match raises AgeError, too much work WorkFactorTooHigh.
std::optional<OpenedAgeHeader> OpenAgeHeader(platform::FileView fd, std::string_view passphrase,
                                             int maxWorkFactor);
std::optional<OpenedAgeHeader> OpenAgeHeader(ByteSource& source, std::string_view passphrase,
                                             int maxWorkFactor);

}  // namespace norvane::age
