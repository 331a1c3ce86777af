#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// How long a passphrase holds out against an offline attacker, priced at the cost of the
// format that uses it. The guess count comes from zxcvbn; the rate is one current GPU.

// The formats a passphrase can protect, with what makes each guess cost what it does.
struct PassphraseFormat {
  enum class Kind { Container, Age };
  Kind kind = Kind::Container;
  // age only: scrypt's work factor, N = 2^workFactor (r = 8, p = 1).
  int scryptWorkFactor = 0;

  static PassphraseFormat Container() { return {Kind::Container, 0}; }
  // Refuses (std::invalid_argument) a work factor outside kMinScryptWorkFactor..kMax.
  static PassphraseFormat Age(int workFactor);
};

inline constexpr int kMinScryptWorkFactor = 1;
inline constexpr int kMaxScryptWorkFactor = 40;

enum class StrengthClass { Weak, Fair, Good, Strong };

// The class is chosen by the time to find the passphrase at the format's rate: below
// kWeakBelowSeconds it is weak, below kFairBelowSeconds fair, below kGoodBelowSeconds good,
// otherwise strong. In words: under a day, under a thousand years, under a million years.
inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kSecondsPerYear = 365.25 * kSecondsPerDay;
inline constexpr double kWeakBelowSeconds = kSecondsPerDay;
inline constexpr double kFairBelowSeconds = 1e3 * kSecondsPerYear;
inline constexpr double kGoodBelowSeconds = 1e6 * kSecondsPerYear;

struct StrengthEstimate {
  double guessesLog10 = 0;      // zxcvbn's guess count, log10
  double guessesPerSecond = 0;  // the attacker's rate for the format
  double secondsToFind = 0;     // guesses / rate
  StrengthClass strength = StrengthClass::Weak;
};

// One SHA-1 per guess: the container's key is the unsalted SHA-1 of the passphrase.
// hashcat v6.2.6 on one NVIDIA GeForce RTX 4090, hash mode 100 (SHA1): 50638.7 MH/s, from the
// benchmark Chick3nman published with the card's launch (October 2022).
inline constexpr double kSha1GuessesPerSecond = 50638.7e6;

// scrypt with N = 2^14, r = 8, p = 1 (hashcat mode 8900's benchmark setting) on the same card
// and in the same benchmark: 7126 H/s. A guess at another work factor costs 2^(wf - 14) times
// as much work and memory; the rate is scaled by that factor alone (linear in N), which is what
// a card limited by memory bandwidth does and errs towards the attacker if memory also limits
// how many run side by side.
inline constexpr double kScryptReferenceGuessesPerSecond = 7126.0;
inline constexpr int kScryptReferenceWorkFactor = 14;

double GuessesPerSecond(PassphraseFormat format);

// The class for a time to find, by the thresholds above.
StrengthClass ClassifySeconds(double seconds) noexcept;

// The estimate for the passphrase's UTF-8 bytes. Any copy it makes is wiped before it returns.
StrengthEstimate EstimatePassphrase(std::string_view utf8, PassphraseFormat format);

// "weak", "fair", "good", "strong".
std::string_view StrengthClassName(StrengthClass strength);

// The time in words for a person: "less than a second", "3 hours", "12 days",
// "4.5 thousand years", "2.1e+15 years".
std::string DescribeDuration(double seconds);

// The same in parts, for a caller that words them in another language: the amount as
// DescribeDuration writes it ("4.5", "1", "2.1e+15"; empty for less than a second) and its
// unit. The amount is "1" exactly when the unit is meant in the singular.
enum class DurationUnit {
  LessThanASecond,
  Seconds,
  Minutes,
  Hours,
  Days,
  Years,
  ThousandYears,
  MillionYears,
  BillionYears,
  PowerOfTenYears,  // the amount is written as "2.1e+15"
};
struct DurationParts {
  std::string amount;
  DurationUnit unit = DurationUnit::LessThanASecond;
};
DurationParts DescribeDurationParts(double seconds);

}  // namespace norvane
