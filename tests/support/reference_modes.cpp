#include "tests/support/reference_modes.h"

#include <algorithm>
#include <array>

#include "crypto/sha1.h"
#include "tests/support/mode_reference.h"

namespace norvane::test {

namespace {

using Block = ReferenceModes::Bytes;

Block AsBytes(std::string_view text) {
  return Block(text.begin(), text.end());
}
std::string AsText(const Block& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The register a freshly keyed component starts from: E(all 0xFF).
ReferenceModes FromAllOnesIv(TNrv_blockcipher& cipher) {
  ReferenceModes modes{cipher, Block(static_cast<std::size_t>(cipher.BlockSize() / 8), 0xFF)};
  modes.reg = modes.E(modes.reg);
  return modes;
}

std::array<std::uint8_t, 20> Digest(std::string_view passphrase) {
  std::array<std::uint8_t, 20> digest{};
  TNrv_sha1 hash;
  hash.Init();
  hash.UpdateString(passphrase);
  hash.Final(digest.data());
  return digest;
}

}  // namespace

std::string ReferenceContainer(TNrv_blockcipher& cipher, std::string_view passphrase,
                               std::string_view plaintext) {
  std::string keyBlock(32, '\xFF');
  const auto digest = Digest(passphrase);
  std::copy(digest.begin(), digest.end(), keyBlock.begin());
  cipher.Init(keyBlock.data(), cipher.MaxKeySize() >= 256 ? 256 : cipher.MaxKeySize());
  // The check block and the body each start from the IV.
  std::string container = AsText(FromAllOnesIv(cipher).Cbc(AsBytes(keyBlock), true)) +
                          AsText(FromAllOnesIv(cipher).Cbc(AsBytes(plaintext), true));
  cipher.Wipe();
  return container;
}

std::vector<std::string> ReferenceCfbLines(TNrv_blockcipher& cipher, std::string_view passphrase,
                                           const std::vector<std::string>& lines) {
  const auto digest = Digest(passphrase);
  cipher.Init(digest.data(), std::min(cipher.MaxKeySize(), 160));
  ReferenceModes modes = FromAllOnesIv(cipher);  // one register across all lines
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(AsText(modes.Cfb(AsBytes(line), true)));
  cipher.Wipe();
  return out;
}

}  // namespace norvane::test
