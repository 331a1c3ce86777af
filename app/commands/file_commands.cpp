#include "app/commands/file_commands.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/commands/chunk_pipeline.h"
#include "app/commands/cipher_guard.h"
#include "app/commands/errors.h"
#include "app/commands/output_file.h"
#include "app/commands/parallel_decryption.h"
#include "app/commands/posix_file.h"
#include "crypto/sha1.h"

namespace norvane {

namespace {

enum class Direction { Encrypt, Decrypt };

constexpr std::size_t kKeyBlockBytes = 32;
constexpr std::size_t kChunkBytes = 8192;
constexpr std::size_t kLargeBufferBytes = 128 * 1024;

FileCommandOutcome Outcome(FileCommandResult result) {
  FileCommandOutcome outcome;
  outcome.result = result;
  outcome.message = FileCommandMessage(result);
  switch (result) {
    case FileCommandResult::EmptyInName:
      outcome.focus = FocusTarget::InFileBox;
      break;
    case FileCommandResult::EmptyOutName:
      outcome.focus = FocusTarget::OutFileBox;
      break;
    case FileCommandResult::EqualNames:
      outcome.focus = FocusTarget::OutFileBox;
      outcome.selectOutText = true;
      break;
    default:
      break;
  }
  return outcome;
}

// Ciphers that take 256 bits or more are keyed with the whole 32-byte key block, the others
// with as much of it as they take.
std::int32_t ContainerKeySize(const TNrv_blockcipher& cipher) {
  return cipher.MaxKeySize() > 255 ? 256 : cipher.MaxKeySize();
}

// The key block: the SHA-1 digest of the passphrase followed by twelve 0xFF bytes.
void FillKeyBlock(std::string_view passphrase, std::uint8_t* keyBlock) {
  SecureFill(keyBlock, kKeyBlockBytes, 0xFF);
  TNrv_sha1 hash;
  hash.Init();
  hash.UpdateString(passphrase);
  hash.Final(keyBlock);
}

// Every byte compared, whatever the first difference, so the time taken says nothing about
// where it is.
bool EqualBlocks(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) noexcept {
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < size; ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

class ProgressReport {
 public:
  ProgressReport(const ProgressCallback& callback, std::uint64_t total)
      : callback_(callback), total_(total) {}

  void Advance(std::uint64_t bytes) {
    done_ += bytes;
    if (callback_ && !callback_(done_, total_)) throw OperationCancelled();
  }

 private:
  const ProgressCallback& callback_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
};

// Encryption, and decryption of small bodies: one buffer through the cipher in place, read
// straight into and written straight from, all on this thread. Encryption chains every block
// to the one before, so a second thread could only move bytes; moving them from core to core
// costs more processor time than the overlap saves (bench/encrypt_cpu.sh). Large bodies take
// the larger buffer, for fewer system calls; small ones spare wiping it.
template <std::size_t kBufferBytes>
void TransformSerially(Direction direction, TNrv_blockcipher& cipher, InputFile& input,
                       OutputFile& output, ProgressReport& progress) {
  static_assert(kBufferBytes % kChunkBytes == 0, "whole blocks for every cipher");
  ScrubbedBuffer<kBufferBytes> buffer;
  for (;;) {
    const auto got = static_cast<std::int32_t>(ReadFully(input.Fd(), buffer.data(), kBufferBytes));
    if (direction == Direction::Encrypt) {
      cipher.EncryptCBC(buffer.data(), buffer.data(), got);
    } else {
      cipher.DecryptCBC(buffer.data(), buffer.data(), got);
    }
    output.Write(buffer.data(), static_cast<std::size_t>(got));
    progress.Advance(static_cast<std::uint64_t>(got));
    if (got < static_cast<std::int32_t>(kBufferBytes)) break;
  }
}

// Large bodies to decrypt: reading and writing overlap the cipher, which needs no earlier
// output and runs on as many threads as it takes to keep up with the writer. Chunks are whole
// numbers of ranges, hence of blocks, so only the last one can end in a final piece, as in the
// plain loop. Memory: three chunks in flight.
void DecryptOverlapped(TNrv_blockcipher& cipher, const std::uint8_t* keyBlock, std::uint64_t body,
                       InputFile& input, OutputFile& output, ProgressReport& progress,
                       const ParallelTuning& tuning) {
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
  ChunkPipeline pipeline(input.Fd(), output, chunkBytes);
  for (;;) {
    const std::span<std::uint8_t> chunk = pipeline.Next();
    decryption.Decrypt(chunk.data(), chunk.size());
    pipeline.Pass();
    progress.Advance(chunk.size());
    if (chunk.size() < chunkBytes) break;
  }
  pipeline.Drain();
}

FileCommandOutcome RunFileCommand(Direction direction, std::string_view inName,
                                  std::string_view outName, std::string_view passphrase,
                                  const AlgorithmList& algorithms,
                                  const FileCommandOptions& options) {
  if (inName.empty()) return Outcome(FileCommandResult::EmptyInName);
  if (outName.empty()) return Outcome(FileCommandResult::EmptyOutName);
  if (inName == outName) return Outcome(FileCommandResult::EqualNames);

  const std::string inPath = ResolveAgainst(options.baseFolder, std::string(inName));
  const std::string outPath = ResolveAgainst(options.baseFolder, std::string(outName));
  InputFile input;
  if (!input.Open(inPath)) return Outcome(FileCommandResult::CannotOpenIn);
  // Different texts can still name one file (./x, a link); writing it would destroy the
  // input while it is being read.
  if (NamesSameFile(outPath, input.Status())) return Outcome(FileCommandResult::EqualNames);
  OutputFile output;
  if (!output.Open(outPath)) return Outcome(FileCommandResult::CannotOpenOut);

  // The key block stays until the end: threads that decrypt key their own components with it.
  ScrubbedBuffer<kKeyBlockBytes> keyBlock, checkBlock;
  FillKeyBlock(passphrase, keyBlock.data());
  TNrv_blockcipher& cipher = algorithms.SelectedCipher();
  WipeOnExit wipe(cipher);
  cipher.Init(keyBlock.data(), ContainerKeySize(cipher));
  cipher.EncryptCBC(keyBlock.data(), checkBlock.data(), kKeyBlockBytes);
  cipher.Reset();

  ProgressReport progress(options.progress, input.KnownSize());
  if (direction == Direction::Encrypt) {
    output.Write(checkBlock.data(), kKeyBlockBytes);
  } else {
    ScrubbedBuffer<kKeyBlockBytes> stored;
    if (ReadFully(input.Fd(), stored.data(), kKeyBlockBytes) != kKeyBlockBytes) {
      throw InOutError::ReadBeyondEndOfFile();
    }
    if (!EqualBlocks(stored.data(), checkBlock.data(), kKeyBlockBytes)) {
      return Outcome(FileCommandResult::IncorrectPassphrase);
    }
    progress.Advance(kKeyBlockBytes);
  }

  // An input of unknown size (a pipe) takes the plain loop with the small buffer: a reader
  // thread could not be stopped while it waits for data, and a large read would keep the
  // progress report waiting as long.
  const std::uint64_t size = input.KnownSize();
  const std::uint64_t header = direction == Direction::Encrypt ? 0 : kKeyBlockBytes;
  const std::uint64_t body = size > header ? size - header : 0;
  if (direction == Direction::Decrypt && size != 0 && body >= options.parallel.from) {
    DecryptOverlapped(cipher, keyBlock.data(), body, input, output, progress, options.parallel);
  } else if (size != 0 && body >= kLargeBufferBytes) {
    TransformSerially<kLargeBufferBytes>(direction, cipher, input, output, progress);
  } else {
    TransformSerially<kChunkBytes>(direction, cipher, input, output, progress);
  }
  cipher.Wipe();
  input.Close();
  output.Commit();
  return Outcome(direction == Direction::Encrypt ? FileCommandResult::Encrypted
                                                 : FileCommandResult::Decrypted);
}

}  // namespace

std::string_view FileCommandMessage(FileCommandResult result) noexcept {
  switch (result) {
    case FileCommandResult::Encrypted:
      return "File encrypted";
    case FileCommandResult::Decrypted:
      return "File decrypted";
    case FileCommandResult::EmptyInName:
      return "Please enter an in filename";
    case FileCommandResult::EmptyOutName:
      return "Please enter an out filename";
    case FileCommandResult::EqualNames:
      return "The out filename must be different from the in filename";
    case FileCommandResult::CannotOpenIn:
      return "Unable to open the in file";
    case FileCommandResult::CannotOpenOut:
      return "Unable to open then out file";
    case FileCommandResult::IncorrectPassphrase:
      return "Incorrect passphrase";
  }
  return {};
}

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
