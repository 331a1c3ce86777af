// Windows-1252 with the control pictures for display, and passphrase bytes.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/commands/charset.h"
#include "tests/support/expect_error.h"
#include "tests/support/vectors.h"

namespace norvane {
namespace {

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(Charset, EveryByteIsOneCharacterAndBack) {
  const std::string bytes = AllBytes();
  EXPECT_EQ(DisplayUtf8ToBytes(BytesToDisplayUtf8(bytes), 1), bytes);
  EXPECT_EQ(DisplayTextToBytes(BytesToDisplayText(bytes), 1), bytes);
  std::set<char32_t> shown, plain;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    shown.insert(DisplayCharOfByte(byte));
    plain.insert(CharOfByte(byte));
    EXPECT_EQ(ByteOfChar(CharOfByte(byte)), byte);
  }
  EXPECT_EQ(shown.size(), 256u);
  EXPECT_EQ(plain.size(), 256u);
}

TEST(Charset, KnownCharacters) {
  struct Row {
    std::uint8_t byte;
    char32_t plain, display;
  };
  const Row rows[] = {
      {0x00, 0x0000, 0x2400}, {0x09, 0x0009, 0x0009}, {0x0A, 0x000A, 0x240A},
      {0x0D, 0x000D, 0x240D}, {0x1F, 0x001F, 0x241F}, {0x20, 0x0020, 0x0020},
      {0x7F, 0x007F, 0x007F}, {0x80, 0x20AC, 0x20AC}, {0x81, 0x0081, 0x0081},
      {0x8D, 0x008D, 0x008D}, {0x8F, 0x008F, 0x008F}, {0x90, 0x0090, 0x0090},
      {0x9D, 0x009D, 0x009D}, {0x92, 0x2019, 0x2019}, {0x9F, 0x0178, 0x0178},
      {0xA0, 0x00A0, 0x00A0}, {0xE9, 0x00E9, 0x00E9}, {0xFF, 0x00FF, 0x00FF},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(CharOfByte(r.byte), r.plain) << int(r.byte);
    EXPECT_EQ(DisplayCharOfByte(r.byte), r.display) << int(r.byte);
    EXPECT_EQ(ByteOfDisplayChar(r.display), r.byte) << int(r.byte);
    EXPECT_EQ(ByteOfDisplayChar(r.plain), r.byte) << int(r.byte);
  }
  EXPECT_EQ(ByteOfChar(0x2400), std::nullopt);         // pictures are for display only
  EXPECT_EQ(ByteOfDisplayChar(0x2409), std::nullopt);  // TAB is shown as itself
  EXPECT_EQ(ByteOfChar(0x0080), std::nullopt);
}

TEST(Charset, PassphraseBecomesWindows1252Bytes) {
  EXPECT_EQ(PassphraseUtf8ToBytes("caf\xC3\xA9\xE2\x82\xAC").View(), "caf\xE9\x80");
  EXPECT_EQ(PassphraseToBytes(U"caf\u00E9\u20AC").View(), "caf\xE9\x80");
  EXPECT_EQ(PassphraseUtf8ToBytes("").View(), "");
  EXPECT_EQ(PassphraseUtf8ToBytes(std::string(32, 'x')).View(), std::string(32, 'x'));
  EXPECT_EQ(PassphraseUtf8ToBytes(std::string(16, 'x') + "\xE2\x82\xAC\xE2\x82\xAC").View(),
            std::string(16, 'x') + "\x80\x80");
}

TEST(Charset, RefusesWhatHasNoByte) {
  EXPECT_THROW_MESSAGE(PassphraseUtf8ToBytes(std::string(33, 'x')), CharsetError,
                       "The passphrase is longer than 32 characters");
  // Only the position: the character is part of the secret.
  EXPECT_THROW_MESSAGE(PassphraseUtf8ToBytes("ab\xE4\xB8\xAD"), CharsetError,
                       "Character 3 of the passphrase is not in the Windows-1252 character set");
  EXPECT_THROW_MESSAGE(PassphraseUtf8ToBytes("\xC3"), CharsetError,
                       "The passphrase is not valid UTF-8 text");
  EXPECT_THROW_MESSAGE(DisplayUtf8LinesToBytes({"fine", "caf\xC3\xA9", "x\xE4\xB8\xADy"}),
                       CharsetError,
                       "Line 3: the character \"\xE4\xB8\xAD\" (U+4E2D) is not in the "
                       "Windows-1252 character set");
  for (const std::string bad :
       {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "\xE2\x82"}) {
    EXPECT_THROW_MESSAGE(DisplayUtf8ToBytes(bad, 7), CharsetError,
                         "Line 7 is not valid UTF-8 text");
  }
}

TEST(Charset, EveryByteMapsAsThePublishedWindows1252Table) {
  // Each line "0xNN U+XXXX NAME"; the five bytes the table leaves out map to the C1 control of
  // the same value, so that every byte round-trips.
  std::ifstream table(test::TestDataPath("cp1252.txt"));
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string byteText, charText;
    fields >> byteText >> charText;
    const auto byte = static_cast<std::uint8_t>(std::stoul(byteText, nullptr, 16));
    const char32_t expected =
        charText == "UNDEFINED"
            ? byte
            : static_cast<char32_t>(std::stoul(charText.substr(2), nullptr, 16));
    EXPECT_EQ(CharOfByte(byte), expected) << line;
    EXPECT_EQ(ByteOfChar(expected), byte) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 256);
}

}  // namespace
}  // namespace norvane
