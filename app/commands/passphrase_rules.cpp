#include "app/commands/passphrase_rules.h"

#include "app/commands/utf8.h"

namespace norvane {

SecretBytes PassphraseToBytes(std::u32string_view passphrase) {
  if (passphrase.size() > kMaxPassphraseChars) {
    throw CharsetError(ErrorCode::PassphraseTooLong, {std::to_string(kMaxPassphraseChars)});
  }
  SecretBytes bytes(passphrase.size());
  for (std::size_t i = 0; i < passphrase.size(); ++i) {
    const auto byte = ByteOfChar(passphrase[i]);
    if (!byte) {
      // The position, not the character: it is part of a secret.
      throw OutsideCharacterSet(ErrorCode::PassphraseCharacterOutsideCharacterSet,
                                {std::to_string(i + 1)});
    }
    bytes.Data()[i] = *byte;
  }
  return bytes;
}

SecretBytes PassphraseUtf8ToBytes(std::string_view utf8) {
  // Room for the whole text first: no character ever moves, so the one block is wiped.
  std::u32string text;
  text.reserve(utf8.size());
  const WipeWhenDone wipeText(text.data(), text.capacity() * sizeof(char32_t));
  if (!DecodeUtf8(utf8, text)) throw CharsetError(ErrorCode::PassphraseNotUtf8);
  return PassphraseToBytes(text);
}

}  // namespace norvane
