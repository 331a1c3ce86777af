#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/age/age_commands.h"
#include "app/age/age_writer.h"
#include "app/commands/output_file.h"

namespace norvane::age {

// The bytes of an age file on their way into an OutputFile.
class OutputFileSink : public ByteSink {
 public:
  explicit OutputFileSink(OutputFile& output) : output_(output) {}
  void Write(const std::uint8_t* data, std::size_t size) override { output_.Write(data, size); }

 private:
  OutputFile& output_;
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
  // the scrypt work. threads seal the chunks; digest has Commit return the plaintext's
  // SHA-256. options.progress and options.plaintextDigest are not used here.
  bool Open(const std::string& outPath, std::string_view passphrase,
            const AgeCommandOptions& options, unsigned threads, bool digest = true);
  void Write(const std::uint8_t* data, std::size_t size);
  // Seals the last chunk, flushes the file to disk and renames it over the final name;
  // returns the SHA-256 of all the plaintext written (zero bytes unless Open asked for it).
  Digest Commit();

 private:
  OutputFile output_;
  OutputFileSink sink_{output_};
  std::optional<AgeWriter> writer_;
};

}  // namespace norvane::age
