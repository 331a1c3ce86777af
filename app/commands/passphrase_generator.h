#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace norvane {

// Random passphrases that fit the container: printable ASCII without the space, every
// character drawn uniformly and independently from the system's random source.

inline constexpr std::size_t kGeneratedPassphraseMinLength = 8;
inline constexpr std::size_t kGeneratedPassphraseDefaultLength = 20;
inline constexpr std::size_t kGeneratedPassphraseMaxLength = 32;  // the passphrase limit

// '!' to '~': the 94 characters a generated passphrase is made of.
std::string_view GeneratedPassphraseAlphabet() noexcept;

// Fills out with out.size() characters from the alphabet. The caller owns the buffer and
// wipes it; the random bytes drawn for it are wiped here. Refuses (std::invalid_argument) a
// length outside kGeneratedPassphraseMinLength..kGeneratedPassphraseMaxLength; a failing
// random source throws std::system_error.
void GeneratePassphrase(std::span<char> out);

// The entropy of a generated passphrase of that length, in bits: length * log2(94).
double GeneratedPassphraseEntropyBits(std::size_t length) noexcept;

}  // namespace norvane
