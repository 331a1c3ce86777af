#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/age/age_commands.h"
#include "app/age/age_writer.h"
#include "platform/output_file.h"

namespace norvane::age {

// The bytes of an age file on their way into an OutputFile.
class OutputFileSink : public ByteSink {
 public:
  explicit OutputFileSink(platform::OutputFile& output) : output_(output) {}
  void Write(const std::uint8_t* data, std::size_t size) override { output_.Write(data, size); }

 private:
  platform::OutputFile& output_;
};

// Writes an age file under a name from plaintext pushed in pieces, for callers that produce
// the plaintext themselves (migrating a container decrypts it as it goes). Nothing appears
// under the name until Commit; destroying the writer before then leaves the name as it was.
class AgeFileWriter {
 public:
  AgeFileWriter() = default;
  AgeFileWriter(const AgeFileWriter&) = delete;
  AgeFileWriter& operator=(const AgeFileWriter&) = delete;

  // False when outPath cannot be written (CannotOpenOut). The header is written here, after
  // the scrypt work. threads seal the chunks; digest has Finish and Commit return the
  // plaintext's digest; a new file gets newFileMode's permission bits less the umask.
  // options.progress and options.plaintextDigest are not used here.
  bool Open(const std::string& outPath, std::string_view passphrase,
            const AgeCommandOptions& options, unsigned threads, bool digest = true,
            std::uint32_t newFileMode = 0666);
  void Write(const std::uint8_t* data, std::size_t size);
  // Seals the last chunk: the file is whole but still has no name. Returns the digest of all
  // the plaintext written (zero bytes unless Open asked for it).
  PlaintextDigest Finish();
  // Reads the finished, still unnamed file back as DecryptAgeFileCommand reads a file, and
  // gives the digest of the plaintext it holds: Decrypted, IncorrectPassphrase, or the
  // errors of a reading. options.progress sees the bytes read back.
  FileCommandOutcome VerifyFinished(std::string_view passphrase, const AgeCommandOptions& options,
                                    PlaintextDigest& digest);
  // Finishes if that is not done, flushes the file to disk and names it, replacing a file
  // there or not as the options said; returns Finish's digest.
  PlaintextDigest Commit();

 private:
  std::optional<platform::OutputFile> output_;
  std::optional<OutputFileSink> sink_;
  std::optional<AgeWriter> writer_;
  PlaintextDigest digest_{};
};

}  // namespace norvane::age
