#include "app/age/migrate_command.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/age/age_errors.h"
#include "app/age/age_file_writer.h"
#include "app/age/command_support.h"
#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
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
TNrv_blockcipher* CipherOf(const InputFile& input, std::string_view passphrase,
                           const ContainerCipherChoice& choice) {
  SecretBytes::Fixed<kKeyBlockBytes> stored;
  ssize_t got;
  do {
    got = ::pread(input.Fd(), stored.Data(), kKeyBlockBytes, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw InOutError::FromSystemError(errno);
  if (static_cast<std::size_t>(got) != kKeyBlockBytes) throw InOutError::ReadBeyondEndOfFile();
  if (choice.checkBlocks == nullptr) {
    TNrv_blockcipher& selected = choice.algorithms.SelectedCipher();
    return Matches(stored.Data(), passphrase, selected) ? &selected : nullptr;
  }
  const auto index = choice.checkBlocks->Match(stored.Data());
  return index ? choice.algorithms.Item(*index).cipher : nullptr;
}

// The container's size, so that both halves of the work (reading it, reading the new file
// back) count as much in the progress.
ProgressCallback Scaled(const ProgressCallback& progress, std::uint64_t offset,
                        std::uint64_t size) {
  if (!progress) return {};
  return [progress, offset, size](std::uint64_t done, std::uint64_t total) {
    const std::uint64_t scaled = total == 0 ? std::min(done, size) : done * size / total;
    return progress(offset + scaled, 2 * size);
  };
}

}  // namespace

FileCommandOutcome MigrateContainerCommand(std::string_view inName, std::string_view outName,
                                           std::string_view oldPassphrase,
                                           std::string_view newPassphrase,
                                           const ContainerCipherChoice& choice,
                                           const AgeCommandOptions& options) {
  InputFile input;
  std::string outPath;
  if (auto refused = OpenNamed(inName, outName, options, input, outPath)) return *refused;
  TNrv_blockcipher* cipher = CipherOf(input, oldPassphrase, choice);
  if (cipher == nullptr) return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  const std::uint64_t size = input.KnownSize();

  AgeFileWriter writer;
  if (!writer.Open(outPath, newPassphrase, options, ThreadsFor(input.Status(), options.parallel),
                   false, input.Status().st_mode)) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenOut);
  }
  // The digest is taken of what the container gives, before the writer sees it, so that a
  // byte lost or changed anywhere on the way to the new file shows.
  PlaintextHash read;
  const norvane::ByteSink sink = [&](const std::uint8_t* data, std::size_t bytes) {
    read.Update(data, bytes);
    writer.Write(data, bytes);
  };
  if (!DecryptStream(input.Fd(), sink, oldPassphrase, *cipher, Scaled(options.progress, 0, size))) {
    return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  }
  input.Close();
  writer.Finish();
  const PlaintextDigest fromContainer = read.Final();

  AgeCommandOptions checking = options;
  checking.progress = Scaled(options.progress, size, size);
  // What it wrote itself it may read, however much work that asked for.
  checking.maxWorkFactor = std::max(options.maxWorkFactor, options.workFactor);
  PlaintextDigest fromAgeFile{};
  const FileCommandOutcome verified = writer.VerifyFinished(newPassphrase, checking, fromAgeFile);
  if (verified.result != FileCommandResult::Decrypted || fromAgeFile != fromContainer) {
    throw AgeError(
        "The new age file does not give back the container's plaintext; it was not kept");
  }
  writer.Commit();
  return MakeFileCommandOutcome(FileCommandResult::Encrypted);
}

}  // namespace norvane::age
