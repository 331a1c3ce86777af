#include "app/commands/passphrase_rules.h"

#include "app/commands/utf8.h"
#include "crypto/secure_fill.h"

namespace norvane {

namespace {

// Scrubs a text that held passphrase characters before it is released.
struct ScrubText {
  std::u32string& text;
  ~ScrubText() { SecureFill(text.data(), text.size() * sizeof(char32_t), 0); }
};

}  // namespace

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

std::string PassphraseUtf8ToBytes(std::string_view utf8) {
  std::u32string text;
  ScrubText scrub{text};
  if (!DecodeUtf8(utf8, text)) throw CharsetError("The passphrase is not valid UTF-8 text");
  return PassphraseToBytes(text);
}

}  // namespace norvane
