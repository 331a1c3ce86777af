#include "app/age/age_verify.h"

#include <optional>
#include <string>
#include <vector>

#include "app/age/age_errors.h"
#include "app/age/armor.h"
#include "app/age/primitives.h"
#include "app/age/scrypt_recipient.h"
#include "crypto/secure_fill.h"

namespace norvane::age {

OpenedAgeHeader::OpenedAgeHeader(OpenedAgeHeader&& other) noexcept
    : fileKey(other.fileKey), workFactor(other.workFactor), armored(other.armored) {
  SecureFillObject(other.fileKey, 0);
}

OpenedAgeHeader::~OpenedAgeHeader() {
  SecureFillObject(fileKey, 0);
}

bool IsArmorStart(std::uint8_t first) noexcept {
  return first == '-' || first == ' ' || first == '\t' || first == '\r' || first == '\n';
}

std::optional<OpenedAgeHeader> OpenAgeHeader(platform::FileView fd, std::string_view passphrase,
                                             int maxWorkFactor) {
  FdSource file(fd);
  return OpenAgeHeader(file, passphrase, maxWorkFactor);
}

std::optional<OpenedAgeHeader> OpenAgeHeader(ByteSource& source, std::string_view passphrase,
                                             int maxWorkFactor) {
  PeekingReader peeking(source);
  const std::span<const std::uint8_t> first = peeking.Peek(1);
  const bool armored = !first.empty() && IsArmorStart(first[0]);
  std::optional<ArmorReader> armor;
  if (armored) armor.emplace(peeking);
  LineReader lines(armored ? static_cast<ByteSource&>(*armor) : peeking);
  const Header header = ReadHeader(lines);
  std::optional<FileKey> fileKey = UnwrapWithPassphrase(header.stanzas, passphrase, maxWorkFactor);
  if (!fileKey) return std::nullopt;
  OpenedAgeHeader opened;
  opened.fileKey = *fileKey;
  SecureFillObject(*fileKey, 0);
  if (!EqualConstantTime(HeaderMac(opened.fileKey, header.macInput), header.mac)) {
    throw AgeError(ErrorCode::AgeHeaderMacMismatchOnVerify);
  }
  // The stanza opened, so its work factor is a canonical number within maxWorkFactor.
  opened.workFactor = std::stoi(header.stanzas.front().args[2]);
  opened.armored = armored;
  return opened;
}

}  // namespace norvane::age
