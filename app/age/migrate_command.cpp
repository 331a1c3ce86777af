#include "app/age/migrate_command.h"

#include <algorithm>
#include <cerrno>

#include "app/age/age_errors.h"
#include "app/age/age_file_writer.h"
#include "app/age/age_writer.h"
#include "app/age/command_support.h"
#include "app/age/read_back.h"
#include "app/commands/chunked_decryption.h"
#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/file_lock.h"
#include "app/commands/rekey_command.h"
#include "app/commands/work_pool.h"
#include "crypto/secret_bytes.h"

namespace norvane::age {

namespace {

// Whether the check block of passphrase and cipher is the one stored.
bool Matches(const std::uint8_t* stored, std::string_view passphrase, TNrv_blockcipher& cipher) {
  WipeOnExit wipe(cipher);
  SecretBytes::Fixed<kKeyBlockBytes> keyBlock, checkBlock;
  KeyForContainer(passphrase, cipher, keyBlock.Data(), checkBlock.Data());
  return EqualBlocks(stored, checkBlock.Data(), kKeyBlockBytes);
}

// The cipher whose check block the container starts with, or nullptr, found before the
// scrypt work of the new file is spent on a wrong passphrase. The bytes are read where they
// are, so the decryption after this reads the container from its start.
TNrv_blockcipher* CipherOf(const platform::InputFile& input, std::string_view passphrase,
                           const ContainerCipherChoice& choice) {
  SecretBytes::Fixed<kKeyBlockBytes> stored;
  if (platform::ReadAt(input.Handle(), stored.Data(), kKeyBlockBytes, 0) != kKeyBlockBytes) {
    throw InOutError::ReadBeyondEndOfFile();
  }
  if (choice.checkBlocks == nullptr) {
    TNrv_blockcipher& selected = choice.algorithms.SelectedCipher();
    return Matches(stored.Data(), passphrase, selected) ? &selected : nullptr;
  }
  const auto index = choice.checkBlocks->Match(stored.Data());
  return index ? choice.algorithms.Item(*index).cipher : nullptr;
}

}  // namespace

FileCommandOutcome MigrateContainerCommand(std::string_view inName, std::string_view outName,
                                           std::string_view oldPassphrase,
                                           std::string_view newPassphrase,
                                           const ContainerCipherChoice& choice,
                                           const AgeCommandOptions& options,
                                           const PlaintextSeam& seam) {
  platform::InputFile input;
  std::string outPath;
  if (auto refused = OpenNamed(inName, outName, options, input, outPath)) return *refused;
  LockForRewrite(input.Handle());
  TNrv_blockcipher* cipher = CipherOf(input, oldPassphrase, choice);
  if (cipher == nullptr) return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  const std::uint64_t size = input.KnownSize();

  platform::OutputFile output(platform::OutputFile::Temporary::PreferUnnamed,
                              options.replaceExisting ? platform::OutputFile::Existing::Replace
                                                      : platform::OutputFile::Existing::Refuse);
  output.SetNewFileMode(input.Status().permissions);
  if (!output.Open(outPath)) return MakeFileCommandOutcome(FileCommandResult::CannotOpenOut);
  const unsigned threads = ThreadsFor(input.Status(), options.parallel);
  // The digests are taken of what the container gives, before the writer sees it, so that a
  // byte lost or changed anywhere on the way to the new file shows; each chunk's pieces hash
  // on the pool while the writer takes the chunk.
  const std::uint64_t body = size - std::min<std::uint64_t>(size, kKeyBlockBytes);
  PieceDigests fromContainer(RewriteThreads(body, options.parallel)), fromAgeFile(threads);
  {
    OutputFileSink file(output);
    AgeWriter writer(
        file, newPassphrase,
        WriteSettings{
            .workFactor = options.workFactor, .armor = options.armor, .threads = threads});
    WipeOnExit wipe(*cipher);
    const ProgressCallback firstHalf = HalfOfTwo(options.progress, 0, size);
    ProgressReport progress(firstHalf, size);
    SecretBytes::Fixed<kKeyBlockBytes> stored, keyBlock, checkBlock;
    ReadCheckBlock(input.Handle(), stored.Data(), progress);
    KeyForContainer(oldPassphrase, *cipher, keyBlock.Data(), checkBlock.Data());
    if (!EqualBlocks(stored.Data(), checkBlock.Data(), kKeyBlockBytes)) {
      return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
    }
    progress.Advance(kKeyBlockBytes);
    SecretBytes changed(seam ? kRewriteChunkBytes : 0);
    const bool overlapped = RewriteThreads(body, options.parallel) > 1;
    DecryptInChunks(input.Handle(), *cipher, keyBlock.Data(), body, options.parallel, progress,
                    [&](std::uint8_t* plain, std::size_t bytes) {
                      WorkPool::Job hashing;
                      if (overlapped) {
                        hashing =
                            WorkPool::Shared().Start([&] { fromContainer.Add(plain, bytes); });
                      } else {
                        fromContainer.Add(plain, bytes);
                      }
                      const std::uint8_t* sealed = plain;
                      if (seam) {
                        std::copy(plain, plain + bytes, changed.Data());
                        seam(changed.Data(), bytes);
                        sealed = changed.Data();
                      }
                      writer.Write(sealed, bytes);
                      hashing.Wait();
                    });
    writer.Finish();
    fromContainer.Finish();
  }

  // What it wrote itself it may read, however much work that asked for.
  const ReadSettings checking{.maxWorkFactor = std::max(options.maxWorkFactor, options.workFactor),
                              .threads = threads,
                              .readAhead = threads > 1,
                              .afterBatch = {}};
  if (!DigestWritten(output, newPassphrase, checking, HalfOfTwo(options.progress, size, size),
                     fromAgeFile) ||
      !fromAgeFile.SameAs(fromContainer)) {
    throw AgeError(ErrorCode::MigrateVerificationFailed);
  }
  // Bytes added to the container while it was read would be missing from the age file.
  const platform::FileStatus before = input.Status();
  output.SetBeforeNaming([&] {
    platform::FileStatus now;
    if (before.IsRegular() &&
        (!platform::StatusOf(input.Handle(), now) || now.size != before.size ||
         now.modifiedSeconds != before.modifiedSeconds ||
         now.modifiedNanoseconds != before.modifiedNanoseconds)) {
      throw FileChangedMeanwhile();
    }
  });
  output.Commit();
  return MakeFileCommandOutcome(FileCommandResult::Encrypted);
}

}  // namespace norvane::age
