#include "app/age/scrypt_recipient.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/age/age_errors.h"
#include "app/age/base64_strict.h"
#include "app/age/scrypt_memory.h"
#include "crypto/secret_bytes.h"
#include "crypto/secure_fill.h"

namespace norvane::age {

namespace {

constexpr std::string_view kType = "scrypt";
constexpr std::string_view kSaltLabel = "age-encryption.org/v1/scrypt";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kBodyBytes = kFileKeyBytes + kTagBytes;
constexpr AeadNonce kZeroNonce{};

Key WrapKey(std::string_view passphrase, const std::uint8_t* salt, int workFactor) {
  std::array<std::uint8_t, kSaltLabel.size() + kSaltBytes> labelled;
  std::copy(kSaltLabel.begin(), kSaltLabel.end(), labelled.begin());
  std::copy(salt, salt + kSaltBytes, labelled.begin() + kSaltLabel.size());
  const ScryptMemory::Reservation memory(ScryptMemoryBytes(workFactor));
  return Scrypt(passphrase, labelled, workFactor);
}

// "1" to "9…" with no sign, no leading zero and nothing else; the value is compared as text
// first so that no number can overflow.
bool IsCanonicalDecimal(std::string_view text) {
  return !text.empty() && text[0] != '0' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Stanza WrapWithPassphrase(const FileKey& fileKey, std::string_view passphrase, int workFactor) {
  if (workFactor < kMinWorkFactor || workFactor > kMaxWorkFactor) {
    throw AgeError(ErrorCode::WorkFactorOutOfRange,
                   {std::to_string(kMinWorkFactor), std::to_string(kMaxWorkFactor)});
  }
  std::array<std::uint8_t, kSaltBytes> salt;
  RandomBytes(salt);
  Key key = WrapKey(passphrase, salt.data(), workFactor);
  const WipeWhenDone wipeKey(key);
  Stanza stanza;
  stanza.args = {std::string(kType), EncodeBase64Unpadded(salt.data(), salt.size()),
                 std::to_string(workFactor)};
  stanza.body.resize(kBodyBytes);
  Seal(key, kZeroNonce, fileKey, stanza.body.data());
  return stanza;
}

std::optional<FileKey> UnwrapWithPassphrase(const std::vector<Stanza>& stanzas,
                                            std::string_view passphrase, int maxWorkFactor) {
  const auto scrypt = std::find_if(stanzas.begin(), stanzas.end(), [](const Stanza& s) {
    return !s.args.empty() && s.args[0] == kType;
  });
  if (scrypt == stanzas.end()) {
    throw AgeError(ErrorCode::AgeFileNotPassphraseProtected);
  }
  // A passphrase recipient beside another would let whoever holds the other key replace the
  // content while the passphrase still opens it.
  if (stanzas.size() != 1) throw AgeError(ErrorCode::AgePassphraseRecipientNotAlone);
  const Stanza& stanza = *scrypt;
  if (stanza.args.size() != 3) throw AgeError(ErrorCode::AgePassphraseRecipientMalformed);
  const auto salt = DecodeBase64Unpadded(stanza.args[1]);
  if (!salt || salt->size() != kSaltBytes) {
    throw AgeError(ErrorCode::AgePassphraseSaltMalformed);
  }
  const std::string& factor = stanza.args[2];
  if (!IsCanonicalDecimal(factor)) {
    throw AgeError(ErrorCode::AgePassphraseWorkFactorMalformed);
  }
  const std::string maximum = std::to_string(maxWorkFactor);
  if (factor.size() > maximum.size() || (factor.size() == maximum.size() && factor > maximum)) {
    throw WorkFactorTooHigh(factor, maxWorkFactor);
  }
  // Checked before any work, so a body of another length cannot tell a guess from a failure.
  if (stanza.body.size() != kBodyBytes) {
    throw AgeError(ErrorCode::AgePassphraseBodyWrongLength);
  }
  Key key = WrapKey(passphrase, salt->data(), std::stoi(factor));
  const WipeWhenDone wipeKey(key);
  FileKey fileKey;
  const bool opened = Open(key, kZeroNonce, stanza.body, fileKey.data());
  if (!opened) {
    SecureFillObject(fileKey, 0);
    return std::nullopt;
  }
  return fileKey;
}

}  // namespace norvane::age
