#include "cli/strength_text.h"

#include <cstdio>

#include "app/age/scrypt_recipient.h"

namespace norvane::cli {

namespace {

std::string Printed(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "one SHA-1", "one scrypt at work factor 18": what a guess costs in the format.
std::string CostOfAGuess(PassphraseFormat format) {
  if (format.kind == PassphraseFormat::Kind::Container) return "one SHA-1";
  return "one scrypt at work factor " + std::to_string(format.scryptWorkFactor);
}

}  // namespace

std::string RateInWords(double guessesPerSecond) {
  if (guessesPerSecond >= 1e9) return Printed("%.1f", guessesPerSecond / 1e9) + " billion";
  if (guessesPerSecond >= 1e6) return Printed("%.1f", guessesPerSecond / 1e6) + " million";
  if (guessesPerSecond >= 10) return Printed("%.0f", guessesPerSecond);
  return Printed("%.2g", guessesPerSecond);
}

std::string EstimateDescription() {
  const PassphraseFormat ageDefault = PassphraseFormat::Age(age::kDefaultWorkFactor);
  return "Tells how long one current GPU takes to find the passphrase offline, at the cost of a "
         "guess in the format that uses it. The first line is the class: weak, fair, good or "
         "strong. Then come the number of guesses zxcvbn expects it to take, as log10, and "
         "the time to find it. zxcvbn counts common passwords, words and names, keyboard "
         "walks, dates, repeats and sequences; random characters count in full.\n"
         "\n"
         "The class is chosen by the time: weak under " +
         DescribeDuration(kWeakBelowSeconds) + ", fair under " +
         DescribeDuration(kFairBelowSeconds) + ", good under " +
         DescribeDuration(kGoodBelowSeconds) +
         ", strong from then on. The GPU is one NVIDIA GeForce RTX 4090 running hashcat "
         "v6.2.6, as in the benchmark published at the card's launch (October 2022). A "
         "container costs one SHA-1 per guess (hashcat mode 100): " +
         RateInWords(kSha1GuessesPerSecond) +
         " guesses a second. An age file costs one scrypt at its work factor (mode 8900): " +
         RateInWords(kScryptReferenceGuessesPerSecond) + " a second at " +
         std::to_string(kScryptReferenceWorkFactor) + ", half as many for each step above, " +
         RateInWords(GuessesPerSecond(ageDefault)) + " at age's default of " +
         std::to_string(ageDefault.scryptWorkFactor) +
         ".\n"
         "\n"
         "The encrypting commands warn on standard error when a passphrase typed at the "
         "terminal is weak, and use it all the same.";
}

std::string EstimateReport(const StrengthEstimate& estimate, PassphraseFormat format) {
  return std::string(StrengthClassName(estimate.strength)) + "\n" +
         "Guesses (log10): " + Printed("%.2f", estimate.guessesLog10) + "\n" +
         "Time to find: " + DescribeDuration(estimate.secondsToFind) + " at " +
         RateInWords(estimate.guessesPerSecond) + " guesses a second (" + CostOfAGuess(format) +
         " each)\n";
}

std::string WeakPassphraseWarning(const StrengthEstimate& estimate) {
  return "warning: weak passphrase: one GPU finds it in " +
         DescribeDuration(estimate.secondsToFind) + " (see 'norvane-cli estimate --help')";
}

}  // namespace norvane::cli
