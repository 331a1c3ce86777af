// The strength estimate: classes for passphrases people use, at each format's cost; the rates
// and thresholds behind them; the time in words.
#include "app/commands/passphrase_strength.h"

#include <gtest/gtest.h>
#include <zxcvbn.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/app/commands/generated_passphrase.h"
#include "tests/support/vectors.h"

namespace norvane {
namespace {

TEST(PassphraseStrength, ClassesOfTypicalPassphrases) {
  using F = PassphraseFormat;
  struct Row {
    std::string passphrase;
    PassphraseFormat format;
    StrengthClass expected;
  };
  const auto weak = StrengthClass::Weak, fair = StrengthClass::Fair, good = StrengthClass::Good,
             strong = StrengthClass::Strong;
  const Row rows[] = {
      {"", F::Container(), weak},
      {"", F::Age(22), weak},
      {"password", F::Container(), weak},
      {"password", F::Age(18), weak},
      {"qwertyuiop", F::Container(), weak},  // keyboard walks
      {"qwertyuiop", F::Age(18), weak},
      {"1qaz2wsx3edc", F::Age(18), weak},
      {"1987-05-14", F::Container(), weak},  // dates
      {"19870514", F::Age(18), weak},
      {"Summer2023!", F::Age(18), weak},
      // The same passphrase is worth more where each guess costs an scrypt.
      {"Tr0ub4dor&3", F::Container(), weak},
      {"Tr0ub4dor&3", F::Age(18), fair},
      {"purple monkey dishwasher", F::Container(), weak},
      {"purple monkey dishwasher", F::Age(18), fair},
      {"Zebra!Quilt9Mango", F::Container(), fair},
      {"Zebra!Quilt9Mango", F::Age(14), good},
      {"Zebra!Quilt9Mango", F::Age(22), strong},
      {"correct horse battery staple zebra", F::Container(), strong},
      {test::GeneratedPassphrase(32), F::Container(), strong},
      {test::GeneratedPassphrase(32), F::Age(1), strong},
  };
  for (const Row& row : rows) {
    const StrengthEstimate e = EstimatePassphrase(row.passphrase, row.format);
    EXPECT_EQ(StrengthClassName(e.strength), StrengthClassName(row.expected))
        << '"' << row.passphrase << "\" work factor " << row.format.scryptWorkFactor << ": "
        << e.guessesLog10 << " log10 guesses, " << DescribeDuration(e.secondsToFind);
  }
}

// zxcvbn 4.4.2, the reference estimator, against ours: for every passphrase made of words,
// names, dates, keyboard walks or phrases, ours may be at most ten times above it (1 in
// log10), never kinder than that. Random strings are left out: the reference counts them
// at ten guesses a character on purpose.
TEST(PassphraseStrength, NoKinderThanTheReferenceOnItsTable) {
  std::ifstream table(test::TestDataPath("strength-reference.tsv"));
  ASSERT_TRUE(table) << "no strength-reference.tsv";
  int compared = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    std::istringstream fields(line);
    std::string reference, kind, passphrase;
    ASSERT_TRUE(std::getline(fields, reference, '\t') && std::getline(fields, kind, '\t') &&
                std::getline(fields, passphrase))
        << line;
    if (kind == "random") continue;
    ++compared;
    const double ours = EstimatePassphrase(passphrase, PassphraseFormat::Container()).guessesLog10;
    EXPECT_LE(ours, std::stod(reference) + 1.0)
        << '"' << passphrase << "\" (" << kind << "): " << ours << " against " << reference;
  }
  EXPECT_GT(compared, 0);
}

TEST(PassphraseStrength, TimeIsGuessesOverTheFormatsRate) {
  for (const PassphraseFormat format : {PassphraseFormat::Container(), PassphraseFormat::Age(18)}) {
    const StrengthEstimate e = EstimatePassphrase("purple monkey dishwasher", format);
    EXPECT_GT(e.guessesLog10, 10);
    EXPECT_DOUBLE_EQ(e.guessesPerSecond, GuessesPerSecond(format));
    EXPECT_NEAR(std::log10(e.secondsToFind * e.guessesPerSecond), e.guessesLog10, 1e-9);
    EXPECT_EQ(e.strength, ClassifySeconds(e.secondsToFind));
  }
  EXPECT_DOUBLE_EQ(EstimatePassphrase("", PassphraseFormat::Container()).guessesLog10, 0);
}

TEST(PassphraseStrength, RatesFollowTheWorkFactor) {
  EXPECT_DOUBLE_EQ(GuessesPerSecond(PassphraseFormat::Container()), kSha1GuessesPerSecond);
  EXPECT_DOUBLE_EQ(GuessesPerSecond(PassphraseFormat::Age(kScryptReferenceWorkFactor)),
                   kScryptReferenceGuessesPerSecond);
  // Each step of the work factor doubles an scrypt's work and memory: half the rate.
  for (int wf = 10; wf < 24; ++wf) {
    EXPECT_DOUBLE_EQ(GuessesPerSecond(PassphraseFormat::Age(wf)),
                     2 * GuessesPerSecond(PassphraseFormat::Age(wf + 1)))
        << wf;
  }
  for (const int wf : {kMinScryptWorkFactor - 1, kMaxScryptWorkFactor + 1}) {
    EXPECT_THROW(PassphraseFormat::Age(wf), std::invalid_argument) << wf;
  }
}

// The correction towards the reference is for word-built passphrases only. Random ones of the
// generator's default length, which libzxcvbn breaks into short l33t fragments too, keep
// libzxcvbn's own estimate: a first form of the rule took one in about 170 for words and
// rated it fair.
TEST(PassphraseStrength, GeneratedPassphrasesKeepTheLibrarysEstimate) {
  for (int i = 0; i < 2000; ++i) {
    const std::string passphrase = test::GeneratedPassphrase(20);
    const double library = ZxcvbnMatch(passphrase.c_str(), nullptr, nullptr) * std::log10(2.0);
    ASSERT_NEAR(EstimatePassphrase(passphrase, PassphraseFormat::Container()).guessesLog10, library,
                1e-9)
        << passphrase;
  }
}

TEST(PassphraseStrength, NulInsideDoesNotHideTheRest) {
  std::string passphrase = "password";
  passphrase.push_back('\0');
  // Random characters that libzxcvbn rates strong on their own; not every generated string
  // of this length is.
  passphrase += "L@@TtJ6IP*Dhi:qERtvf";
  EXPECT_EQ(EstimatePassphrase(passphrase, PassphraseFormat::Container()).strength,
            StrengthClass::Strong);
}

TEST(PassphraseStrength, ThresholdsSplitTheClasses) {
  struct Row {
    double seconds;
    StrengthClass expected;
  };
  const Row rows[] = {
      {0, StrengthClass::Weak},
      {kSecondsPerDay - 1, StrengthClass::Weak},
      {kSecondsPerDay, StrengthClass::Fair},
      {999 * kSecondsPerYear, StrengthClass::Fair},
      {1e3 * kSecondsPerYear, StrengthClass::Good},
      {1e6 * kSecondsPerYear - 1e6, StrengthClass::Good},
      {1e6 * kSecondsPerYear, StrengthClass::Strong},
      {INFINITY, StrengthClass::Strong},
      {NAN, StrengthClass::Weak},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(StrengthClassName(ClassifySeconds(row.seconds)), StrengthClassName(row.expected))
        << row.seconds;
  }
}

TEST(PassphraseStrength, DurationInWordsAndInParts) {
  using enum DurationUnit;
  struct Row {
    double seconds;
    const char* words;
    const char* amount;
    DurationUnit unit;
  };
  const double year = kSecondsPerYear;
  const Row rows[] = {
      {0, "less than a second", "", LessThanASecond},
      {0.9, "less than a second", "", LessThanASecond},
      {1, "1 second", "1", Seconds},
      {42, "42 seconds", "42", Seconds},
      {90, "1.5 minutes", "1.5", Minutes},
      {3 * 3600, "3 hours", "3", Hours},
      {12 * kSecondsPerDay, "12 days", "12", Days},
      {year, "1 year", "1", Years},
      {340 * year, "340 years", "340", Years},
      {4.5e3 * year, "4.5 thousand years", "4.5", ThousandYears},
      {2.1e7 * year, "21 million years", "21", MillionYears},
      {3e9 * year, "3 billion years", "3", BillionYears},
      {2.1e15 * year, "2.1e+15 years", "2.1e+15", PowerOfTenYears},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DescribeDuration(row.seconds), row.words) << row.seconds;
    const DurationParts parts = DescribeDurationParts(row.seconds);
    EXPECT_EQ(parts.amount, row.amount) << row.seconds;
    EXPECT_EQ(parts.unit, row.unit) << row.seconds;
  }
}

TEST(PassphraseStrength, ClassNames) {
  const std::array<StrengthClass, 4> classes = {StrengthClass::Weak, StrengthClass::Fair,
                                                StrengthClass::Good, StrengthClass::Strong};
  const std::array<const char*, 4> names = {"weak", "fair", "good", "strong"};
  for (std::size_t i = 0; i < classes.size(); ++i) {
    EXPECT_EQ(StrengthClassName(classes[i]), names[i]);
  }
}

}  // namespace
}  // namespace norvane
