// EncryptLines and DecryptLines: one CFB stream across all lines, for every cipher.
#include <gtest/gtest.h>

#include "app/commands/text_commands.h"
#include "crypto/base64.h"
#include "crypto/exception.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/reference_modes.h"

namespace norvane::test {
namespace {

class TextCommands : public PerCipher {
 protected:
  TextLines Encrypt(const TextLines& lines, std::string_view passphrase = "pass") {
    TextLines out;
    EncryptLines(lines, passphrase, Cipher(), out);
    EXPECT_TRUE(IsWiped(Cipher()));
    return out;
  }
  TextLines Decrypt(const TextLines& lines, std::string_view passphrase = "pass") {
    TextLines out;
    DecryptLines(lines, passphrase, Cipher(), out);
    EXPECT_TRUE(IsWiped(Cipher()));
    return out;
  }
  static TextLines Decoded(const TextLines& lines) {
    TextLines raw;
    for (const auto& line : lines) raw.push_back(DecodeBase64(line));
    return raw;
  }
};

TEST_P(TextCommands, MatchesOneCfbRunOverAllLinesAndRoundTrips) {
  const TextLines lines = {"Hello", "", std::string("\0\r\n\xFF", 4), RandomBytes(1000, 1), "x"};
  for (std::string_view passphrase : {"pass", "", "caf\xE9\x80"}) {
    const TextLines cipherText = Encrypt(lines, passphrase);
    ASSERT_EQ(cipherText.size(), lines.size());
    EXPECT_EQ(Decoded(cipherText), ReferenceCfbLines(Cipher(), passphrase, lines));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(cipherText[i].size(), 4 * ((lines[i].size() + 2) / 3));
    }
    EXPECT_EQ(Decrypt(cipherText, passphrase), lines);
  }
  EXPECT_TRUE(Encrypt({}).empty());
}

TEST_P(TextCommands, EmptyLinesDoNotMoveTheRegister) {
  const TextLines without = Encrypt({"first", "second"});
  EXPECT_EQ(Encrypt({"", "first", "", "", "second", ""}),
            (TextLines{"", without[0], "", "", without[1], ""}));
}

TEST_P(TextCommands, EqualLinesDifferButTheRunRepeats) {
  const TextLines once = Encrypt({"same line", "same line"});
  EXPECT_NE(once[0], once[1]);
  EXPECT_EQ(Encrypt({"same line", "same line"}), once);
}

TEST_P(TextCommands, JoinedLineGivesTheSameBytes) {
  const TextLines split = Decoded(Encrypt({"abcdefghij", "klmnopq"}));
  EXPECT_EQ(Decoded(Encrypt({"abcdefghijklmnopq"}))[0], split[0] + split[1]);
}

TEST_P(TextCommands, DecryptingFromTheSecondLineGarblesOneBlockThenRecovers) {
  const std::size_t b = BlockBytes();
  const std::string second = RandomBytes(40, 2), shortLine = "abc", after = RandomBytes(30, 3);
  const TextLines cipherText = Encrypt({"first line", second, shortLine, after});

  TextLines plain = Decrypt({cipherText[1]});
  EXPECT_NE(plain[0].substr(0, b), second.substr(0, b));
  EXPECT_EQ(plain[0].substr(b), second.substr(b));

  // A line shorter than a block garbles the start of the lines after it, until b bytes passed.
  plain = Decrypt({cipherText[2], cipherText[3]});
  EXPECT_NE(plain[0], shortLine);
  EXPECT_NE(plain[1].substr(0, b - 3), after.substr(0, b - 3));
  EXPECT_EQ(plain[1].substr(b - 3), after.substr(b - 3));
}

TEST_P(TextCommands, MalformedLineStopsWithEarlierLinesKept) {
  TextLines cipherText = Encrypt({"one", "two", "three"});
  cipherText.insert(cipherText.begin() + 2, "abcde");
  TextLines out;
  EXPECT_THROW_MESSAGE(DecryptLines(cipherText, "pass", Cipher(), out), Exception,
                       "Base64: Incorrect string format");
  EXPECT_EQ(out, (TextLines{"one", "two"}));
  EXPECT_TRUE(IsWiped(Cipher()));
}

TEST_P(TextCommands, WrongPassphraseRaisesNothing) {
  const TextLines cipherText = Encrypt({"secret words", "more"});
  TextLines plain;
  EXPECT_NO_THROW(plain = Decrypt(cipherText, "wrong"));
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_NE(plain[0], "secret words");
}

TEST_P(TextCommands, OutputMayBeTheInputList) {
  TextLines lines = {"alpha", "beta"};
  const TextLines expected = Encrypt(lines);
  EncryptLines(lines, "pass", Cipher(), lines);
  EXPECT_EQ(lines, (TextLines{"alpha", "beta", expected[0], expected[1]}));
}

NORVANE_FOR_EVERY_CIPHER(TextCommands);

}  // namespace
}  // namespace norvane::test
