#include "app/commands/container_cipher.h"

#include "app/commands/cipher_wipe_on_exit.h"
#include "crypto/secret_bytes.h"

namespace norvane {

ContainerCheckBlocks::ContainerCheckBlocks(std::string_view passphrase,
                                           const AlgorithmList& algorithms) {
  blocks_.resize(algorithms.Count());
  for (std::size_t i = 0; i < algorithms.Count(); ++i) {
    TNrv_blockcipher& cipher = *algorithms.Item(i).cipher;
    WipeOnExit wipe(cipher);
    SecretBytes::Fixed<kKeyBlockBytes> keyBlock;
    KeyForContainer(passphrase, cipher, keyBlock.Data(), blocks_[i].data());
  }
}

std::optional<std::size_t> ContainerCheckBlocks::Match(const std::uint8_t* stored) const noexcept {
  // Every candidate is compared in full, so the time taken does not tell which one matched.
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    if (EqualBlocks(stored, blocks_[i].data(), kKeyBlockBytes) && !found) found = i;
  }
  return found;
}

}  // namespace norvane
