#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/commands/windows1252.h"
#include "crypto/secret_bytes.h"

namespace norvane {

// A passphrase holds at most this many characters.
inline constexpr std::size_t kMaxPassphraseChars = 32;

// A character the container's character set lacks: an age file takes it.
class OutsideCharacterSet : public CharsetError {
 public:
  using CharsetError::CharsetError;
};

// Passphrase text to its bytes, one byte per character in Windows-1252 (no display form).
// Refuses a passphrase of more than kMaxPassphraseChars characters or with a character outside
// the set; the error names the character's position, never the character, since it is part
// of a secret (OutsideCharacterSet for a character outside the set).
SecretBytes PassphraseToBytes(std::u32string_view passphrase);
SecretBytes PassphraseUtf8ToBytes(std::string_view utf8);

}  // namespace norvane
