#include "app/commands/passphrase_generator.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/commands/charset.h"
#include "crypto/secret_bytes.h"
#include "platform/random_bytes.h"

namespace norvane {

namespace {

constexpr std::string_view kAlphabet =
    "!\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(kAlphabet.size() == 94);
static_assert(kGeneratedPassphraseMaxLength == kMaxPassphraseChars);

// Bytes at or above the largest multiple of the alphabet's size would favour its first
// characters; they are drawn again.
constexpr unsigned kAcceptBelow = 256 - 256 % kAlphabet.size();

// A batch of random bytes, wiped when it goes.
struct RandomBatch {
  SecretBytes::Fixed<64> bytes;
  std::size_t next = bytes.Size();

  std::uint8_t Take() {
    if (next == bytes.Size()) Refill();
    return bytes.Data()[next++];
  }

  void Refill() {
    platform::FillRandomBytes(bytes.Data(), bytes.Size());
    next = 0;
  }
};

}  // namespace

std::string_view GeneratedPassphraseAlphabet() noexcept {
  return kAlphabet;
}

void GeneratePassphrase(std::span<char> out) {
  if (out.size() < kGeneratedPassphraseMinLength || out.size() > kGeneratedPassphraseMaxLength) {
    throw std::invalid_argument("passphrase length out of range: " + std::to_string(out.size()));
  }
  RandomBatch random;
  for (char& c : out) {
    std::uint8_t byte;
    do {
      byte = random.Take();
    } while (byte >= kAcceptBelow);
    c = kAlphabet[byte % kAlphabet.size()];
  }
}

double GeneratedPassphraseEntropyBits(std::size_t length) noexcept {
  return static_cast<double>(length) * std::log2(static_cast<double>(kAlphabet.size()));
}

}  // namespace norvane
