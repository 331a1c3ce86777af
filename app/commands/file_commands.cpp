#include "app/commands/file_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "app/commands/chunk_ring.h"
#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/parallel_decryption.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"
#include "platform/output_file.h"

namespace norvane {

namespace {

// Large bodies are read and written in pieces of this size, for fewer system calls.
constexpr std::size_t kLargeBufferBytes = 128 * 1024;

// The chunks in flight when encryption, or decryption, overlaps reading and writing.
constexpr std::size_t kEncryptionChunks = 8;
constexpr std::size_t kDecryptionChunks = 3;

FileCommandOutcome Outcome(FileCommandResult result) {
  return MakeFileCommandOutcome(result);
}

// Read at once after the failed open, before anything else can change errno.
FileCommandOutcome OpenFailure(FileCommandResult result) {
  const int systemError = errno;
  FileCommandOutcome outcome = Outcome(result);
  outcome.systemError = systemError;
  return outcome;
}

// Every chunk through transform in place and on to the writer, to the end of the input.
template <class Transform>
void TransformOverlapped(platform::InputFile& input, platform::OutputFile& output,
                         std::size_t chunkBytes, std::size_t chunks, ProgressReport& progress,
                         Transform transform) {
  ChunkRing ring(chunkBytes, chunks, {.source = ReadsOf(input.Handle()), .sink = WritesTo(output)});
  for (;;) {
    const std::span<std::uint8_t> chunk = ring.Next();
    transform(chunk);
    ring.Pass();
    progress.Advance(chunk.size());
    if (chunk.size() < chunkBytes) break;
  }
  ring.Drain();
}

// Large bodies to decrypt: reading and writing overlap the cipher, which needs no earlier
// output and runs on as many threads as it takes to keep up with the writer. Chunks are whole
// numbers of ranges, hence of blocks, so only the last one can end in a final piece, as in the
// plain loop. Memory: three chunks in flight.
void DecryptOverlapped(TNrv_blockcipher& cipher, const std::uint8_t* keyBlock, std::uint64_t body,
                       platform::InputFile& input, platform::OutputFile& output,
                       ProgressReport& progress, const ParallelTuning& tuning) {
  const std::size_t rangeBytes = EffectiveRangeBytes(tuning);
  // No more threads than the body has ranges.
  const std::uint64_t ranges = std::max<std::uint64_t>(1, (body + rangeBytes - 1) / rangeBytes);
  const unsigned wanted =
      DecryptionThreads(cipher, &TNrv_blockcipher::DecryptCBC, tuning, kFileWriterBytesPerSecond);
  const auto threads = static_cast<unsigned>(std::min<std::uint64_t>(wanted, ranges));
  const std::int32_t keySize = ContainerKeySize(cipher);
  ParallelDecryption decryption(
      cipher, [&](TNrv_blockcipher& extra) { extra.Init(keyBlock, keySize); },
      &TNrv_blockcipher::DecryptCBC, threads, rangeBytes);
  const std::size_t chunkBytes = rangeBytes * kRangesPerThread * decryption.Threads();
  TransformOverlapped(
      input, output, chunkBytes, kDecryptionChunks, progress,
      [&](std::span<std::uint8_t> chunk) { decryption.Decrypt(chunk.data(), chunk.size()); });
}

// Large bodies to encrypt: each block is chained to the one before, so the cipher runs on
// this thread alone, while reading and writing overlap it on two others. The ring is deeper
// than decryption's so that the reader and the writer wake once for a batch of chunks, not for
// every one. Chunks are whole numbers of blocks, so only the last can end in a final piece.
// Memory: kEncryptionChunks chunks of kRangesPerThread ranges.
void EncryptOverlapped(TNrv_blockcipher& cipher, platform::InputFile& input,
                       platform::OutputFile& output, ProgressReport& progress,
                       const ParallelTuning& tuning) {
  const std::size_t chunkBytes = EffectiveRangeBytes(tuning) * kRangesPerThread;
  TransformOverlapped(
      input, output, chunkBytes, kEncryptionChunks, progress, [&](std::span<std::uint8_t> chunk) {
        cipher.EncryptCBC(chunk.data(), chunk.data(), static_cast<std::int32_t>(chunk.size()));
      });
}

FileCommandOutcome RunFileCommand(Direction direction, std::string_view inName,
                                  std::string_view outName, std::string_view passphrase,
                                  const AlgorithmList& algorithms,
                                  const FileCommandOptions& options) {
  if (inName.empty()) return Outcome(FileCommandResult::EmptyInName);
  if (outName.empty()) return Outcome(FileCommandResult::EmptyOutName);
  if (inName == outName) return Outcome(FileCommandResult::EqualNames);

  const std::string outPath = platform::ResolveAgainst(options.baseFolder, std::string(outName));
  platform::InputFile input;
  errno = 0;
  const bool opened =
      options.walkedIn != nullptr
          ? input.Open(*options.walkedIn)
          : input.Open(platform::ResolveAgainst(options.baseFolder, std::string(inName)),
                       options.regularInOnly);
  if (!opened) return OpenFailure(FileCommandResult::CannotOpenIn);
  platform::OutputFile output(platform::OutputFile::Temporary::PreferUnnamed,
                              options.replaceExisting ? platform::OutputFile::Existing::Replace
                                                      : platform::OutputFile::Existing::Refuse);
  // A 0600 container decrypts to a 0600 plaintext. A pipe's bits say nothing about the data,
  // so plaintext from one is kept private.
  if (input.Status().IsRegular()) {
    output.SetNewFileMode(input.Status().permissions);
  } else if (direction == Direction::Decrypt) {
    output.SetNewFileMode(platform::kPrivateFileMode);
  }
  if (options.outNameIsDefault) output.OutNameIsDefault();
  output.DeferFolderSync(options.folderSyncs);
  output.DeferCommit(options.commitBatch, options.namingFailed);
  errno = 0;
  const bool outOpened = options.walkedIn != nullptr ? output.OpenBeside(*options.walkedIn, outPath)
                                                     : output.Open(outPath);
  if (!outOpened) return OpenFailure(FileCommandResult::CannotOpenOut);
  // Different texts can still name one file (./x, a link); writing it would destroy the
  // input while it is being read.
  if (output.Replaces(input.Status().identity)) return Outcome(FileCommandResult::EqualNames);

  // Detection reads the stored check block first and keys only the cipher it names.
  const bool detect = direction == Direction::Decrypt && options.candidates != nullptr;
  TNrv_blockcipher* chosen = detect ? nullptr : &algorithms.SelectedCipher();
  ProgressReport progress(options.progress, input.KnownSize());
  SecretBytes::Fixed<kKeyBlockBytes> stored;
  std::optional<std::size_t> found;
  if (direction == Direction::Decrypt) {
    if (platform::ReadFully(input.Handle(), stored.Data(), kKeyBlockBytes) != kKeyBlockBytes) {
      throw InOutError::ReadBeyondEndOfFile();
    }
  }
  if (detect) {
    found = options.candidates->Match(stored.Data());
    if (!found) return Outcome(FileCommandResult::IncorrectPassphrase);
    chosen = algorithms.Item(*found).cipher;
  }

  // The key block stays until the end: threads that decrypt key their own components with it.
  SecretBytes::Fixed<kKeyBlockBytes> keyBlock, checkBlock;
  TNrv_blockcipher& cipher = *chosen;
  WipeOnExit wipe(cipher);
  KeyForContainer(passphrase, cipher, keyBlock.Data(), checkBlock.Data());

  if (direction == Direction::Encrypt) {
    output.Write(checkBlock.Data(), kKeyBlockBytes);
  } else {
    if (!EqualBlocks(stored.Data(), checkBlock.Data(), kKeyBlockBytes)) {
      FileCommandOutcome outcome = Outcome(FileCommandResult::IncorrectPassphrase);
      if (!detect && options.nameMatchingCipher) {
        cipher.Wipe();
        outcome.cipher = ContainerCheckBlocks(passphrase, algorithms).Match(stored.Data());
      }
      return outcome;
    }
    if (!found) found = static_cast<std::size_t>(algorithms.SelectedIndex());
    progress.Advance(kKeyBlockBytes);
  }

  // An input of unknown size (a pipe) takes the plain loop with the small buffer: a reader
  // thread could not be stopped while it waits for data, and a large read would keep the
  // progress report waiting as long.
  const std::uint64_t size = input.KnownSize();
  const std::uint64_t header = direction == Direction::Encrypt ? 0 : kKeyBlockBytes;
  const std::uint64_t body = size > header ? size - header : 0;
  const ByteSink sink = [&output](const std::uint8_t* data, std::size_t bytes) {
    output.Write(data, bytes);
  };
  if (direction == Direction::Decrypt && size != 0 && body >= options.parallel.from) {
    DecryptOverlapped(cipher, keyBlock.Data(), body, input, output, progress, options.parallel);
  } else if (direction == Direction::Encrypt && size != 0 && body >= options.parallel.from &&
             EffectiveThreads(options.parallel) > 1) {
    // Reading and writing take two threads beside the cipher's: only where this file may
    // have more than one (not with --threads 1, nor in a run that gives every core a file).
    EncryptOverlapped(cipher, input, output, progress, options.parallel);
  } else if (size != 0 && body >= kLargeBufferBytes) {
    // Below the threaded size, starting threads costs more than the overlap saves, and on
    // one thread there is nothing to overlap: read straight into one large buffer, written
    // straight from it. Small bodies keep the small
    // buffer and spare wiping the large one.
    SecretBytes::Fixed<kLargeBufferBytes> buffer;
    FdSource in = CancellableSource(input.Handle(), progress);
    TransformSerially(direction, cipher, in, sink, progress, {buffer.Data(), kLargeBufferBytes});
  } else {
    FdSource in = CancellableSource(input.Handle(), progress);
    TransformSerially(direction, cipher, in, sink, progress);
  }
  cipher.Wipe();
  input.Close();
  output.Commit();
  FileCommandOutcome outcome =
      Outcome(direction == Direction::Encrypt ? FileCommandResult::Encrypted
                                              : FileCommandResult::Decrypted);
  outcome.cipher = found;
  return outcome;
}

}  // namespace

FileCommandOutcome EncryptFileCommand(std::string_view inName, std::string_view outName,
                                      std::string_view passphrase, const AlgorithmList& algorithms,
                                      const FileCommandOptions& options) {
  return RunFileCommand(Direction::Encrypt, inName, outName, passphrase, algorithms, options);
}

FileCommandOutcome DecryptFileCommand(std::string_view inName, std::string_view outName,
                                      std::string_view passphrase, const AlgorithmList& algorithms,
                                      const FileCommandOptions& options) {
  return RunFileCommand(Direction::Decrypt, inName, outName, passphrase, algorithms, options);
}

}  // namespace norvane
