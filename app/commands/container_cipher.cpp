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

std::optional<std::size_t> IdentifyContainer(ByteSource& in,
                                             const ContainerCheckBlocks& candidates) {
  SecretBytes::Fixed<kKeyBlockBytes> stored;
  ReadCheckBlock(in, stored.Data());
  return candidates.Match(stored.Data());
}

std::optional<std::size_t> IdentifyContainer(platform::FileView inFd,
                                             const ContainerCheckBlocks& candidates,
                                             const ProgressCallback& progress) {
  ProgressReport cancel(progress, 0);
  FdSource in = CancellableSource(inFd, cancel);
  return IdentifyContainer(in, candidates);
}

std::optional<std::size_t> DecryptStreamOfAnyCipher(platform::FileView inFd, const ByteSink& sink,
                                                    std::string_view passphrase,
                                                    const ContainerCheckBlocks& candidates,
                                                    const AlgorithmList& algorithms,
                                                    const ProgressCallback& progress) {
  ProgressReport cancel(progress, 0);
  FdSource in = CancellableSource(inFd, cancel);
  return DecryptStreamOfAnyCipher(in, sink, passphrase, candidates, algorithms, progress);
}

std::optional<std::size_t> DecryptStreamOfAnyCipher(ByteSource& in, const ByteSink& sink,
                                                    std::string_view passphrase,
                                                    const ContainerCheckBlocks& candidates,
                                                    const AlgorithmList& algorithms,
                                                    const ProgressCallback& progress) {
  ProgressReport report(progress, 0);
  SecretBytes::Fixed<kKeyBlockBytes> stored;
  ReadCheckBlock(in, stored.Data());
  const std::optional<std::size_t> found = candidates.Match(stored.Data());
  if (!found) return std::nullopt;
  // The cipher's own check decides: candidates made for another passphrase cannot slip a
  // wrong key through.
  if (!DecryptAfterCheckBlock(stored.Data(), in, sink, passphrase, *algorithms.Item(*found).cipher,
                              report)) {
    return std::nullopt;
  }
  return found;
}

}  // namespace norvane
