#pragma once

#include <string>

#include "app/commands/passphrase_strength.h"

namespace norvane::cli {

// What norvane-cli says about a passphrase's strength, in one place so that help, estimate and
// the warning agree.

// "50.6 billion", "7126", "445": a rate of guesses a second in words.
std::string RateInWords(double guessesPerSecond);

// estimate's description for --help and the manual page: what is measured, the thresholds
// and where the rates come from, with the figures of the constants.
std::string EstimateDescription();

// estimate's output: the class on a line of its own, then the guess count (log10) and the
// time at the format's rate.
std::string EstimateReport(const StrengthEstimate& estimate, PassphraseFormat format);

// The one-line warning for a weak passphrase typed for encryption, without the program name.
std::string WeakPassphraseWarning(const StrengthEstimate& estimate);

}  // namespace norvane::cli
