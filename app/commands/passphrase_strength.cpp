#include "app/commands/passphrase_strength.h"

#include <zxcvbn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "crypto/secret_bytes.h"

namespace norvane {

namespace {

// One character in ten: what a brute force over the passphrase's length costs when it only
// has to try the digits, or an attacker's rules the few characters they stick to words.
const double kBitsPerCharacterOfTen = std::log2(10.0);

// The most unexplained characters an ending put on words has ("&3", "!").
constexpr int kEndingCharacters = 2;

// The longest piece read as a dressed-up word.
constexpr int kLongestDressedWord = 16;

// libzxcvbn's estimate of one NUL-free piece, held to what the reference estimator (zxcvbn
// 4.4.2) can give: never more than ten guesses per character, as long as the piece is all
// words, names, dates, keyboard walks and repeats but for a short ending or beginning. libzxcvbn
// splits a word it does not know into l33t fragments and prices each, and charges the size of the
// whole character set for every character it cannot explain ("&3" after "Tr0ub4dor": a thousand
// times kinder than the reference, which knows an attacker's rules put such endings on words). Any
// other piece is taken at libzxcvbn's word, the reference under-counting random strings on purpose.
double PieceBits(const char* piece) {
  ZxcMatch_t* matches = nullptr;
  const double bits = ZxcvbnMatch(piece, nullptr, &matches);
  const int characters = static_cast<int>(std::char_traits<char>::length(piece));
  int unexplained = 0;
  bool unexplainedAtAnEdge = true;
  for (const ZxcMatch_t* match = matches; match != nullptr; match = match->Next) {
    if ((match->Type & ~MULTIPLE_MATCH) != BRUTE_MATCH) continue;
    unexplained += match->Length;
    if (match->Begin != 0 && match->Begin + match->Length != characters) {
      unexplainedAtAnEdge = false;
    }
  }
  ZxcvbnFreeInfo(matches);
  // Words dressed with a few characters before or after them, as an attacker's rules put
  // them. Random strings break into short l33t fragments too and now and then look the same
  // (one in 500 of 12 characters, one in 20,000 of 20), so only pieces as short as such
  // passwords are held to the reference; a longer piece's estimate stays libzxcvbn's.
  const bool wordsWithAnEnding =
      unexplained <= kEndingCharacters && unexplainedAtAnEdge && characters <= kLongestDressedWord;
  return wordsWithAnEnding ? std::min(bits, characters * kBitsPerCharacterOfTen) : bits;
}

// zxcvbn reads a C string, so a NUL inside the passphrase would end it early and hide what
// follows. Each NUL-separated piece is estimated on its own and the pieces' bits are added, as
// for independent parts of one passphrase.
double EntropyBits(std::string_view utf8) {
  // The C string zxcvbn reads: the passphrase and its terminating NUL.
  SecretBytes text(utf8.size() + 1);
  std::copy(utf8.begin(), utf8.end(), text.Data());
  const std::string_view bytes = text.View();
  double bits = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const char* piece = bytes.data() + start;
    bits += PieceBits(piece);
    start += std::char_traits<char>::length(piece) + 1;
  }
  return bits;
}

// value in one or two significant figures as a person would say it: "1.5", "12", "340".
std::string Amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value < 9.95 ? "%.1f" : "%.0f", value);
  std::string amount = text;
  if (amount.size() > 2 && amount.ends_with(".0")) amount.resize(amount.size() - 2);
  return amount;
}

}  // namespace

PassphraseFormat PassphraseFormat::Age(int workFactor) {
  if (workFactor < kMinScryptWorkFactor || workFactor > kMaxScryptWorkFactor) {
    throw std::invalid_argument("scrypt work factor out of range: " + std::to_string(workFactor));
  }
  return {Kind::Age, workFactor};
}

double GuessesPerSecond(PassphraseFormat format) {
  if (format.kind == PassphraseFormat::Kind::Container) return kSha1GuessesPerSecond;
  return kScryptReferenceGuessesPerSecond *
         std::exp2(kScryptReferenceWorkFactor - format.scryptWorkFactor);
}

StrengthClass ClassifySeconds(double seconds) noexcept {
  if (!(seconds >= kWeakBelowSeconds)) return StrengthClass::Weak;
  if (seconds < kFairBelowSeconds) return StrengthClass::Fair;
  if (seconds < kGoodBelowSeconds) return StrengthClass::Good;
  return StrengthClass::Strong;
}

StrengthEstimate EstimatePassphrase(std::string_view utf8, PassphraseFormat format) {
  StrengthEstimate estimate;
  estimate.guessesLog10 = EntropyBits(utf8) * std::log10(2.0);
  estimate.guessesPerSecond = GuessesPerSecond(format);
  estimate.secondsToFind =
      std::pow(10.0, estimate.guessesLog10 - std::log10(estimate.guessesPerSecond));
  estimate.strength = ClassifySeconds(estimate.secondsToFind);
  return estimate;
}

std::string_view StrengthClassName(StrengthClass strength) {
  switch (strength) {
    case StrengthClass::Weak:
      return "weak";
    case StrengthClass::Fair:
      return "fair";
    case StrengthClass::Good:
      return "good";
    case StrengthClass::Strong:
      return "strong";
  }
  return "weak";
}

DurationParts DescribeDurationParts(double seconds) {
  if (!(seconds >= 1)) return {"", DurationUnit::LessThanASecond};
  if (seconds < 60) return {Amount(seconds), DurationUnit::Seconds};
  if (seconds < 3600) return {Amount(seconds / 60), DurationUnit::Minutes};
  if (seconds < kSecondsPerDay) return {Amount(seconds / 3600), DurationUnit::Hours};
  if (seconds < kSecondsPerYear) return {Amount(seconds / kSecondsPerDay), DurationUnit::Days};
  const double years = seconds / kSecondsPerYear;
  if (years < 1e3) return {Amount(years), DurationUnit::Years};
  if (years < 1e6) return {Amount(years / 1e3), DurationUnit::ThousandYears};
  if (years < 1e9) return {Amount(years / 1e6), DurationUnit::MillionYears};
  if (years < 1e12) return {Amount(years / 1e9), DurationUnit::BillionYears};
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", years);
  return {text, DurationUnit::PowerOfTenYears};
}

std::string DescribeDuration(double seconds) {
  const DurationParts parts = DescribeDurationParts(seconds);
  const auto counted = [&parts](const char* unit) {
    return parts.amount + " " + unit + (parts.amount == "1" ? "" : "s");
  };
  switch (parts.unit) {
    case DurationUnit::LessThanASecond:
      return "less than a second";
    case DurationUnit::Seconds:
      return counted("second");
    case DurationUnit::Minutes:
      return counted("minute");
    case DurationUnit::Hours:
      return counted("hour");
    case DurationUnit::Days:
      return counted("day");
    case DurationUnit::Years:
    case DurationUnit::PowerOfTenYears:
      return counted("year");
    case DurationUnit::ThousandYears:
      return parts.amount + " thousand years";
    case DurationUnit::MillionYears:
      return parts.amount + " million years";
    case DurationUnit::BillionYears:
      return parts.amount + " billion years";
  }
  return {};
}

}  // namespace norvane
