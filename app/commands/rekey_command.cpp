#include "app/commands/rekey_command.h"

#include <algorithm>
#include <cerrno>

#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/in_place_rewrite.h"
#include "app/commands/posix_file.h"
#include "crypto/secret_bytes.h"
#include "crypto/sha1.h"

namespace norvane {

namespace {

using Digest = SecretBytes::Fixed<TNrv_sha1::kDigestBytes>;

// The new container read back from its start: its check block must be the new passphrase's,
// and its plaintext must hash to expected.
void VerifyReadBack(int fd, std::string_view passphrase, TNrv_blockcipher& cipher,
                    const std::uint8_t* expected, std::uint64_t size,
                    const ProgressCallback& progress) {
  TNrv_sha1 hash;
  hash.Init();
  const ProgressCallback secondHalf = [&](std::uint64_t done, std::uint64_t) {
    return !progress || progress(size + done, 2 * size);
  };
  const bool opened = DecryptStream(
      fd,
      [&hash](const std::uint8_t* data, std::size_t bytes) {
        hash.Update(data, static_cast<std::int32_t>(bytes));
      },
      passphrase, cipher, secondHalf);
  Digest digest;
  hash.Final(digest.Data());
  if (!opened || !EqualBlocks(digest.Data(), expected, TNrv_sha1::kDigestBytes)) {
    throw RekeyVerificationFailed();
  }
}

}  // namespace

RekeyVerificationFailed::RekeyVerificationFailed()
    : Exception("the new container does not decrypt to the old one's bytes; the file is kept") {}

FileChangedMeanwhile::FileChangedMeanwhile()
    : Exception("changed by another program meanwhile; the file is kept as it is now") {}

RekeyOutcome RekeyContainerFile(const std::string& path, std::string_view passphrase,
                                const AlgorithmList& from, std::string_view newPassphrase,
                                const AlgorithmList& to, const RekeyOptions& options) {
  InPlaceRewrite rewrite;
  if (auto refused = rewrite.OpenOld(path)) return *refused;
  const std::uint64_t size = rewrite.OldSize();

  ProgressReport progress(options.progress, 2 * size);
  SecretBytes::Fixed<kKeyBlockBytes> stored, keyBlock, checkBlock;
  ReadCheckBlock(rewrite.OldFd(), stored.Data(), progress);
  std::size_t oldIndex = 0;
  if (options.candidates != nullptr) {
    const std::optional<std::size_t> found = options.candidates->Match(stored.Data());
    if (!found) return EndedAs(RekeyResult::IncorrectPassphrase);
    oldIndex = *found;
  } else {
    from.SelectedCipher();  // "List index out of bounds (-1)" when nothing is selected
    oldIndex = static_cast<std::size_t>(from.SelectedIndex());
  }
  TNrv_blockcipher& oldCipher = *from.Item(oldIndex).cipher;
  WipeOnExit wipeOld(oldCipher);
  KeyForContainer(passphrase, oldCipher, keyBlock.Data(), checkBlock.Data());
  if (!EqualBlocks(stored.Data(), checkBlock.Data(), kKeyBlockBytes)) {
    return EndedAs(RekeyResult::IncorrectPassphrase);
  }
  RekeyOutcome outcome;
  outcome.from = oldIndex;
  outcome.to = to.SelectedIndex() == AlgorithmList::kNone
                   ? oldIndex
                   : static_cast<std::size_t>(to.SelectedIndex());
  if (outcome.to == outcome.from && newPassphrase == passphrase) {
    outcome.result = RekeyResult::Unchanged;
    return outcome;
  }
  if (auto refused = rewrite.OpenNew()) return *refused;
  OutputFile& output = rewrite.New();

  TNrv_blockcipher& newCipher = *to.Item(outcome.to).cipher;
  WipeOnExit wipeNew(newCipher);
  KeyForContainer(newPassphrase, newCipher, keyBlock.Data(), checkBlock.Data());
  output.Write(checkBlock.Data(), kKeyBlockBytes);
  progress.Advance(kKeyBlockBytes);

  // Decrypted chunks arrive whole but the last, so encrypting each as it comes gives the
  // bytes of one call over the whole body, the final piece included.
  TNrv_sha1 hash;
  hash.Init();
  SecretBytes::Fixed<kChunkBytes> plain;
  TransformSerially(
      Direction::Decrypt, oldCipher, rewrite.OldFd(),
      [&](const std::uint8_t* data, std::size_t bytes) {
        std::copy(data, data + bytes, plain.Data());
        hash.Update(plain.Data(), static_cast<std::int32_t>(bytes));
        newCipher.EncryptCBC(plain.Data(), plain.Data(), static_cast<std::int32_t>(bytes));
        output.Write(plain.Data(), bytes);
      },
      progress);
  oldCipher.Wipe();
  Digest digest;
  hash.Final(digest.Data());

  const FileDescriptor back = output.ReadBack();
  if (!back.IsOpen()) throw InOutError::FromOutputSystemError(errno != 0 ? errno : EBADF);
  VerifyReadBack(back.Get(), newPassphrase, newCipher, digest.Data(), size, options.progress);
  if (auto refused = rewrite.Replace()) return *refused;
  outcome.result = RekeyResult::Rekeyed;
  return outcome;
}

}  // namespace norvane
