// The passphrase generator: its lengths, its alphabet, fresh draws, and counts of characters
// that fit a uniform choice.
#include "app/commands/passphrase_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/app/commands/generated_passphrase.h"

namespace norvane {
namespace {

TEST(PassphraseGenerator, LengthsFromEightToThirtyTwo) {
  for (std::size_t length = kGeneratedPassphraseMinLength; length <= kGeneratedPassphraseMaxLength;
       ++length) {
    const std::string text = test::GeneratedPassphrase(length);
    EXPECT_EQ(text.size(), length);
    EXPECT_EQ(text.find('\0'), std::string::npos) << length;
    EXPECT_NEAR(GeneratedPassphraseEntropyBits(length), length * std::log2(94.0), 1e-9);
  }
  EXPECT_EQ(kGeneratedPassphraseDefaultLength, 20u);
  for (const std::size_t length : {0, 7, 33, 64}) {
    std::string text(length, 'x');
    EXPECT_THROW(GeneratePassphrase(text), std::invalid_argument) << length;
    EXPECT_EQ(text, std::string(length, 'x'));  // nothing written
  }
}

TEST(PassphraseGenerator, AlphabetIsPrintableAsciiWithoutSpace) {
  const std::string_view alphabet = GeneratedPassphraseAlphabet();
  ASSERT_EQ(alphabet.size(), 94u);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    EXPECT_EQ(alphabet[i], static_cast<char>('!' + i));
  }
}

// Every character drawn is in the alphabet, every character of it turns up, and no two of many
// short passphrases are the same (a repeat among 2000 draws of 94^8 would take a broken source).
TEST(PassphraseGenerator, DrawsAreFreshAndCoverTheAlphabet) {
  std::set<std::string> seen;
  std::set<char> characters;
  for (int i = 0; i < 2000; ++i) {
    const std::string text = test::GeneratedPassphrase(kGeneratedPassphraseMinLength);
    for (const char c : text) {
      EXPECT_TRUE(c > ' ' && c <= '~') << static_cast<int>(c);
      characters.insert(c);
    }
    EXPECT_TRUE(seen.insert(text).second) << "repeated: " << text;
  }
  EXPECT_EQ(characters.size(), GeneratedPassphraseAlphabet().size());
}

// Pearson's chi-square over 96,000 characters, 93 degrees of freedom. A uniform source passes
// the threshold of 220 with probability 1 - 2.7e-12; the bias of a plain modulo over random
// bytes (the first 68 characters drawn half again as often as the rest) gives about 2,600.
TEST(PassphraseGenerator, CharacterCountsFitAUniformChoice) {
  std::array<double, 94> counts{};
  const int passphrases = 3000;
  for (int i = 0; i < passphrases; ++i) {
    for (const char c : test::GeneratedPassphrase(kGeneratedPassphraseMaxLength)) ++counts[c - '!'];
  }
  const double expected = passphrases * kGeneratedPassphraseMaxLength / 94.0;
  double chiSquare = 0;
  for (const double count : counts) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 220.0);
}

}  // namespace
}  // namespace norvane
