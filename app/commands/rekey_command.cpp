#include "app/commands/rekey_command.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "app/commands/chunk_ring.h"
#include "app/commands/chunked_decryption.h"
#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/in_place_rewrite.h"
#include "app/commands/piece_digests.h"
#include "app/commands/work_pool.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"

namespace norvane {

namespace {

// Decrypts the old body, hashing each chunk of plaintext on the pool while the same chunk is
// encrypted for the new file, and writes each chunk of the new body while the next is
// worked on.
void Reencrypt(platform::FileView oldFd, TNrv_blockcipher& oldCipher,
               const std::uint8_t* oldKeyBlock, std::uint64_t body, TNrv_blockcipher& newCipher,
               platform::OutputFile& output, PieceDigests& digests, const ParallelTuning& tuning,
               ProgressReport& progress) {
  const bool overlapped = RewriteThreads(body, tuning) > 1;
  // The new body is encrypted into a chunk of its own, since the plaintext is still being
  // hashed; without overlap, in place.
  std::optional<ChunkRing> writing;
  if (overlapped)
    writing.emplace(kRewriteChunkBytes, 2, ChunkRing::Sides{.sink = WritesTo(output)});
  DecryptInChunks(oldFd, oldCipher, oldKeyBlock, body, tuning, progress,
                  [&](std::uint8_t* plain, std::size_t size) {
                    const auto bytes = static_cast<std::int32_t>(size);
                    if (!overlapped) {
                      digests.Add(plain, size);
                      newCipher.EncryptCBC(plain, plain, bytes);
                      output.Write(plain, size);
                      return;
                    }
                    std::uint8_t* out = writing->Next().data();
                    // Ends, at the latest with this call, before the plaintext goes.
                    WorkPool::Job hashing =
                        WorkPool::Shared().Start([&, plain, size] { digests.Add(plain, size); });
                    newCipher.EncryptCBC(plain, out, bytes);
                    hashing.Wait();
                    writing->Pass(size);
                  });
  if (writing) writing->Drain();
  digests.Finish();
}

// The new container read back from its start: its check block must be the new passphrase's,
// and its plaintext must have the digests of the old one's.
void VerifyReadBack(platform::FileView fd, std::string_view passphrase, TNrv_blockcipher& cipher,
                    const PieceDigests& expected, std::uint64_t size, const ParallelTuning& tuning,
                    const ProgressCallback& progress) {
  const ProgressCallback secondHalf = [&](std::uint64_t done, std::uint64_t) {
    return !progress || progress(size + done, 2 * size);
  };
  ProgressReport report(secondHalf, size);
  SecretBytes::Fixed<kKeyBlockBytes> stored, keyBlock, checkBlock;
  ReadCheckBlock(fd, stored.Data(), report);
  KeyForContainer(passphrase, cipher, keyBlock.Data(), checkBlock.Data());
  if (!EqualBlocks(stored.Data(), checkBlock.Data(), kKeyBlockBytes)) {
    throw RekeyVerificationFailed();
  }
  report.Advance(kKeyBlockBytes);
  const std::uint64_t body = size - std::min<std::uint64_t>(size, kKeyBlockBytes);
  PieceDigests digests(RewriteThreads(body, tuning));
  DecryptInChunks(fd, cipher, keyBlock.Data(), body, tuning, report,
                  [&](std::uint8_t* plain, std::size_t bytes) { digests.Add(plain, bytes); });
  cipher.Wipe();
  digests.Finish();
  if (!digests.SameAs(expected)) throw RekeyVerificationFailed();
}

}  // namespace

RekeyVerificationFailed::RekeyVerificationFailed()
    : Exception(ErrorCode::RekeyVerificationFailed) {}

FileChangedMeanwhile::FileChangedMeanwhile() : Exception(ErrorCode::FileChangedMeanwhile) {}

RekeyOutcome RekeyContainerFile(const std::string& path, std::string_view passphrase,
                                const AlgorithmList& from, std::string_view newPassphrase,
                                const AlgorithmList& to, const RekeyOptions& options) {
  InPlaceRewrite rewrite;
  if (auto refused = rewrite.OpenOld(path, options.walked)) return *refused;
  const std::uint64_t size = rewrite.OldSize();

  ProgressReport progress(options.progress, 2 * size);
  SecretBytes::Fixed<kKeyBlockBytes> stored, keyBlock, checkBlock;
  ReadCheckBlock(rewrite.OldFile(), stored.Data(), progress);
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
  platform::OutputFile& output = rewrite.New();

  TNrv_blockcipher& newCipher = *to.Item(outcome.to).cipher;
  WipeOnExit wipeNew(newCipher);
  SecretBytes::Fixed<kKeyBlockBytes> newKeyBlock;
  KeyForContainer(newPassphrase, newCipher, newKeyBlock.Data(), checkBlock.Data());
  output.Write(checkBlock.Data(), kKeyBlockBytes);
  progress.Advance(kKeyBlockBytes);

  const std::uint64_t body = size - std::min<std::uint64_t>(size, kKeyBlockBytes);
  PieceDigests digests(RewriteThreads(body, options.parallel));
  Reencrypt(rewrite.OldFile(), oldCipher, keyBlock.Data(), body, newCipher, output, digests,
            options.parallel, progress);
  oldCipher.Wipe();

  const platform::File back = output.ReadBack();
  if (!back.IsOpen()) throw InOutError::FromOutputSystemError(errno != 0 ? errno : EBADF);
  VerifyReadBack(back, newPassphrase, newCipher, digests, size, options.parallel, options.progress);
  if (auto refused = rewrite.Replace()) return *refused;
  outcome.result = RekeyResult::Rekeyed;
  return outcome;
}

}  // namespace norvane
