// The character set: every byte string survives both display forms, and any UTF-8 text is
// either refused with one of the fixed messages or read as bytes that show as it again.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/commands/charset.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace norvane;

bool IsLineRefusal(const std::string& message, std::size_t line) {
  const std::string prefix = "Line " + std::to_string(line);
  return message == prefix + " is not valid UTF-8 text" ||
         (message.starts_with(prefix + ": the character \"") &&
          message.ends_with(") is not in the Windows-1252 character set"));
}

bool IsPassphraseRefusal(const std::string& message) {
  if (message == "The passphrase is not valid UTF-8 text" ||
      message == "The passphrase is longer than 32 characters") {
    return true;
  }
  return message.starts_with("Character ") &&
         message.ends_with(" of the passphrase is not in the Windows-1252 character set");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // As bytes: the display text, in UTF-32 and in UTF-8, reads back to exactly these bytes.
  const std::u32string shown = BytesToDisplayText(bytes);
  FUZZ_CHECK(shown.size() == size);
  FUZZ_CHECK(DisplayTextToBytes(shown, 1) == bytes);
  const std::string shownUtf8 = BytesToDisplayUtf8(bytes);
  FUZZ_CHECK(DisplayUtf8ToBytes(shownUtf8, 1) == bytes);
  for (char32_t c : shown) {
    // No character of a box's line may break it.
    FUZZ_CHECK(c != U'\n' && c != U'\r' && c != 0);
  }
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    FUZZ_CHECK(ByteOfChar(CharOfByte(byte)) == byte);
    FUZZ_CHECK(ByteOfDisplayChar(DisplayCharOfByte(byte)) == byte);
  }

  // As UTF-8 text typed into a box: refused with its line number, or bytes that show the same.
  try {
    const std::string read = DisplayUtf8ToBytes(bytes, 3);
    FUZZ_CHECK(read.size() <= size);
    FUZZ_CHECK(DisplayUtf8ToBytes(BytesToDisplayUtf8(read), 3) == read);
  } catch (const CharsetError& error) {
    FUZZ_CHECK(IsLineRefusal(error.Message(), 3));
  }

  // As a passphrase: at most 32 bytes, or a refusal that never repeats the secret.
  try {
    const SecretBytes key = PassphraseUtf8ToBytes(bytes);
    FUZZ_CHECK(key.Size() <= kMaxPassphraseChars);
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<std::uint8_t>(c) < 0x80;
    if (ascii) FUZZ_CHECK(key.View() == bytes);
  } catch (const CharsetError& error) {
    FUZZ_CHECK(IsPassphraseRefusal(error.Message()));
  }

  // Any code point that has a byte maps back to itself.
  for (std::size_t i = 0; i + 3 < size; i += 4) {
    const char32_t c = static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                             (data[i + 3] & 0x1F) << 24);
    if (const auto byte = ByteOfChar(c)) FUZZ_CHECK(CharOfByte(*byte) == c);
    if (const auto byte = ByteOfDisplayChar(c)) {
      FUZZ_CHECK(DisplayCharOfByte(*byte) == c || CharOfByte(*byte) == c);
    }
  }
  return 0;
}
