#include "app/age/age_commands.h"

#include <cerrno>

#include <memory>
#include <optional>
#include <vector>

#include "app/age/age_errors.h"
#include "app/age/age_file_writer.h"
#include "app/age/age_reader.h"
#include "app/age/command_support.h"
#include "app/age/stream_reading.h"
#include "app/commands/chunk_ring.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"
#include "platform/output_file.h"

namespace norvane::age {

namespace {

// Pushes everything from input through write, reporting progress. A file of more than one
// piece (never a pipe, whose reader could not be stopped) has its next piece read on a thread
// of the pool meanwhile; a smaller one has nothing to overlap.
void EncryptAll(platform::FileView inputFd, const platform::FileStatus& status,
                const AgeCommandOptions& options,
                const std::function<void(const std::uint8_t*, std::size_t)>& write) {
  ProgressReport progress(options.progress, KnownSize(status));
  const bool ahead = status.IsRegular() && status.size >= kPlaintextReadBytes;
  ChunkRing reader(kPlaintextReadBytes, ahead ? 2 : 1,
                   ahead ? ChunkRing::Sides{.source = ReadsOf(inputFd)}
                         : ChunkRing::Sides{.source = CancellableReadsOf(inputFd, progress),
                                            .readInline = true});
  for (;;) {
    const std::span<std::uint8_t> piece = reader.Next();
    write(piece.data(), piece.size());
    reader.Pass();
    progress.Advance(piece.size());
    if (piece.size() < kPlaintextReadBytes) break;
  }
}

// A walked in file's out name is made in the folder the walk found it in.
bool OpenOut(platform::OutputFile& output, const std::string& outPath,
             const AgeCommandOptions& options) {
  return options.walkedIn != nullptr ? output.OpenBeside(*options.walkedIn, outPath)
                                     : output.Open(outPath);
}

platform::OutputFile::Existing ExistingRule(const AgeCommandOptions& options) {
  return options.replaceExisting ? platform::OutputFile::Existing::Replace
                                 : platform::OutputFile::Existing::Refuse;
}

// Stands for a sink that keeps nothing.
class NullSink : public ByteSink {
 public:
  void Write(const std::uint8_t*, std::size_t) override {}
};

}  // namespace

bool LooksLikeAge(std::span<const std::uint8_t> firstBytes) noexcept {
  return StartsLikeAge(firstBytes);
}

bool IsAgeFile(const std::string& path) {
  platform::InputFile input;
  // Only a regular file can be looked at without taking its bytes from the next reader.
  if (!input.Open(path, true)) return false;
  std::uint8_t first[kAgeDetectBytes];
  try {
    return LooksLikeAge({first, platform::ReadFully(input.Handle(), first, sizeof first)});
  } catch (const InOutError&) {
    return false;
  }
}

bool AgeFileWriter::Open(const std::string& outPath, std::string_view passphrase,
                         const AgeCommandOptions& options, unsigned threads, bool digest,
                         std::uint32_t newFileMode) {
  output_.emplace(platform::OutputFile::Temporary::PreferUnnamed, ExistingRule(options));
  output_->SetNewFileMode(newFileMode);
  if (options.outNameIsDefault) output_->OutNameIsDefault();
  if (!OpenOut(*output_, outPath, options)) return false;
  sink_.emplace(*output_);
  writer_.emplace(*sink_, passphrase,
                  WriteSettings{.workFactor = options.workFactor,
                                .armor = options.armor,
                                .threads = threads,
                                .digest = digest});
  return true;
}

void AgeFileWriter::Write(const std::uint8_t* data, std::size_t size) {
  writer_->Write(data, size);
}

PlaintextDigest AgeFileWriter::Finish() {
  if (writer_) {
    writer_->Finish();
    digest_ = writer_->PlaintextDigest();
    writer_.reset();
  }
  return digest_;
}

FileCommandOutcome AgeFileWriter::VerifyFinished(std::string_view passphrase,
                                                 const AgeCommandOptions& options,
                                                 PlaintextDigest& digest) {
  Finish();
  const platform::File back = output_->ReadBack();
  if (!back.IsOpen()) {
    throw AgeError(ErrorCode::AgeFileCannotBeReadBack);
  }
  AgeCommandOptions reading = options;
  reading.plaintextDigest = &digest;
  FdSource source(back);
  NullSink sink;
  return MakeFileCommandOutcome(
      DecryptAll(source, platform::StatusOf(back), passphrase, sink, reading) == ReadResult::Opened
          ? FileCommandResult::Decrypted
          : FileCommandResult::IncorrectPassphrase);
}

PlaintextDigest AgeFileWriter::Commit() {
  Finish();
  output_->Commit();
  return digest_;
}

FileCommandOutcome EncryptAgeFileCommand(std::string_view inName, std::string_view outName,
                                         std::string_view passphrase,
                                         const AgeCommandOptions& options) {
  platform::InputFile input;
  std::string outPath;
  if (auto refused = OpenNamed(inName, outName, options, input, outPath)) return *refused;
  AgeFileWriter writer;
  if (!writer.Open(outPath, passphrase, options, ThreadsFor(input.Status(), options.parallel),
                   options.plaintextDigest != nullptr, input.Status().permissions)) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenOut);
  }
  EncryptAll(input.Handle(), input.Status(), options,
             [&](const std::uint8_t* data, std::size_t size) { writer.Write(data, size); });
  input.Close();
  const PlaintextDigest digest = writer.Commit();
  if (options.plaintextDigest) *options.plaintextDigest = digest;
  return MakeFileCommandOutcome(FileCommandResult::Encrypted);
}

FileCommandOutcome DecryptAgeFileCommand(std::string_view inName, std::string_view outName,
                                         std::string_view passphrase,
                                         const AgeCommandOptions& options) {
  platform::InputFile input;
  std::string outPath;
  if (auto refused = OpenNamed(inName, outName, options, input, outPath)) return *refused;
  platform::OutputFile output(platform::OutputFile::Temporary::PreferUnnamed,
                              ExistingRule(options));
  output.SetNewFileMode(input.Status().IsRegular() ? input.Status().permissions
                                                   : platform::kPrivateFileMode);
  if (options.outNameIsDefault) output.OutNameIsDefault();
  if (!OpenOut(output, outPath, options)) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenOut);
  }
  ProgressReport cancel(options.progress, 0);
  FdSource source = CancellableSource(input.Handle(), cancel);
  OutputFileSink sink(output);
  if (DecryptAll(source, input.Status(), passphrase, sink, options) ==
      ReadResult::IncorrectPassphrase) {
    return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  }
  input.Close();
  output.Commit();
  return MakeFileCommandOutcome(FileCommandResult::Decrypted);
}

FileCommandOutcome VerifyAgeFileCommand(std::string_view inName, std::string_view passphrase,
                                        const AgeCommandOptions& options) {
  if (inName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyInName);
  platform::InputFile input;
  if (!input.Open(platform::ResolveAgainst(options.baseFolder, std::string(inName)))) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenIn);
  }
  FdSource source(input.Handle());
  NullSink sink;
  if (DecryptAll(source, input.Status(), passphrase, sink, options) ==
      ReadResult::IncorrectPassphrase) {
    return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  }
  return MakeFileCommandOutcome(FileCommandResult::Decrypted);
}

FileCommandOutcome EncryptAgeStream(platform::FileView inFd, platform::FileView outFd,
                                    std::string_view passphrase, const AgeCommandOptions& options) {
  FdSink sink(outFd);
  return EncryptAgeStream(inFd, sink, passphrase, options);
}

FileCommandOutcome EncryptAgeStream(platform::FileView inFd, ByteSink& sink,
                                    std::string_view passphrase, const AgeCommandOptions& options) {
  const platform::FileStatus status = platform::StatusOf(inFd);
  AgeWriter writer(sink, passphrase,
                   WriteSettings{.workFactor = options.workFactor,
                                 .armor = options.armor,
                                 .threads = ThreadsFor(status, options.parallel),
                                 .digest = options.plaintextDigest != nullptr});
  EncryptAll(inFd, status, options,
             [&](const std::uint8_t* data, std::size_t size) { writer.Write(data, size); });
  writer.Finish();
  if (options.plaintextDigest) *options.plaintextDigest = writer.PlaintextDigest();
  return MakeFileCommandOutcome(FileCommandResult::Encrypted);
}

}  // namespace norvane::age
