#include "app/age/age_commands.h"

#include <sys/stat.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "app/age/age_file_writer.h"
#include "app/age/age_reader.h"
#include "app/commands/errors.h"
#include "app/commands/output_file.h"
#include "app/commands/posix_file.h"
#include "crypto/secret_bytes.h"

namespace norvane::age {

namespace {

// Plaintext is read in pieces of this size while encrypting.
constexpr std::size_t kReadBytes = std::size_t{1} << 20;

class Progress {
 public:
  Progress(const ProgressCallback& callback, std::uint64_t total)
      : callback_(callback), total_(total) {}
  void Report(std::uint64_t done) const {
    if (callback_ && !callback_(done, total_)) throw OperationCancelled();
  }

 private:
  const ProgressCallback& callback_;
  std::uint64_t total_;
};

// Counts what goes through, for progress in input bytes.
class CountingSource : public ByteSource {
 public:
  explicit CountingSource(ByteSource& source) : source_(source) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override {
    const std::size_t got = source_.Read(data, size);
    count_ += got;
    return got;
  }
  std::uint64_t Count() const noexcept { return count_; }

 private:
  ByteSource& source_;
  std::atomic<std::uint64_t> count_ = 0;  // read ahead on another thread
};

// Small regular files take one thread; pipes and large files all that the tuning gives.
unsigned ThreadsFor(const struct stat& status, const ParallelTuning& tuning) {
  const bool small =
      S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) < tuning.from;
  return small ? 1 : EffectiveThreads(tuning);
}

struct stat StatusOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) throw InOutError::FromSystemError(errno);
  return status;
}

std::uint64_t KnownSize(const struct stat& status) {
  return S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// Pushes everything from input through write, reporting progress. A file (never a pipe, whose
// reader could not be stopped) has its next piece read on another thread meanwhile.
void EncryptAll(int inputFd, const struct stat& status, const AgeCommandOptions& options,
                const std::function<void(const std::uint8_t*, std::size_t)>& write) {
  const Progress progress(options.progress, KnownSize(status));
  const bool readAhead = S_ISREG(status.st_mode);
  SecretBytes buffers(2 * kReadBytes);
  auto piece = [&](std::uint64_t index) { return buffers.Data() + (index % 2) * kReadBytes; };
  std::uint64_t done = 0;
  std::size_t got = ReadFully(inputFd, piece(0), kReadBytes);
  for (std::uint64_t index = 0;; ++index) {
    std::future<std::size_t> ahead;
    if (readAhead && got == kReadBytes) {
      ahead = std::async(std::launch::async,
                         [&, index] { return ReadFully(inputFd, piece(index + 1), kReadBytes); });
    }
    write(piece(index), got);
    done += got;
    progress.Report(done);
    if (got < kReadBytes) break;
    got = readAhead ? ahead.get() : ReadFully(inputFd, piece(index + 1), kReadBytes);
  }
}

ReadResult DecryptAll(ByteSource& input, const struct stat& status, std::string_view passphrase,
                      ByteSink& sink, const AgeCommandOptions& options) {
  CountingSource counted(input);
  const Progress progress(options.progress, KnownSize(status));
  ReadSettings settings;
  settings.maxWorkFactor = options.maxWorkFactor;
  settings.threads = ThreadsFor(status, options.parallel);
  settings.readAhead = S_ISREG(status.st_mode) && settings.threads > 1;
  settings.afterBatch = [&] { progress.Report(counted.Count()); };
  if (!options.plaintextDigest) return DecryptAge(counted, passphrase, sink, settings);
  DigestingSink digesting(&sink);
  const ReadResult result = DecryptAge(counted, passphrase, digesting, settings);
  const Digest digest = digesting.Final();
  if (result == ReadResult::Opened) *options.plaintextDigest = digest;
  return result;
}

// Stands for a sink that keeps nothing.
class NullSink : public ByteSink {
 public:
  void Write(const std::uint8_t*, std::size_t) override {}
};

// The checks every named command makes before it touches a byte, and the input opened;
// an outcome when they refuse.
std::optional<FileCommandOutcome> OpenNamed(std::string_view inName, std::string_view outName,
                                            const AgeCommandOptions& options, InputFile& input,
                                            std::string& outPath) {
  if (inName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyInName);
  if (outName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyOutName);
  if (inName == outName) return MakeFileCommandOutcome(FileCommandResult::EqualNames);
  outPath = ResolveAgainst(options.baseFolder, std::string(outName));
  if (!input.Open(ResolveAgainst(options.baseFolder, std::string(inName)))) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenIn);
  }
  // Different texts can still name one file (./x, a link).
  if (NamesSameFile(outPath, input.Status())) {
    return MakeFileCommandOutcome(FileCommandResult::EqualNames);
  }
  return std::nullopt;
}

}  // namespace

bool LooksLikeAge(std::span<const std::uint8_t> firstBytes) noexcept {
  return StartsLikeAge(firstBytes);
}

bool IsAgeFile(const std::string& path) {
  InputFile input;
  if (!input.Open(path)) return false;
  std::uint8_t first[kAgeDetectBytes];
  try {
    return LooksLikeAge({first, ReadFully(input.Fd(), first, sizeof first)});
  } catch (const InOutError&) {
    return false;
  }
}

bool AgeFileWriter::Open(const std::string& outPath, std::string_view passphrase,
                         const AgeCommandOptions& options, unsigned threads, bool digest) {
  if (!output_.Open(outPath)) return false;
  writer_.emplace(sink_, passphrase,
                  WriteSettings{.workFactor = options.workFactor,
                                .armor = options.armor,
                                .threads = threads,
                                .digest = digest});
  return true;
}

void AgeFileWriter::Write(const std::uint8_t* data, std::size_t size) {
  writer_->Write(data, size);
}

Digest AgeFileWriter::Commit() {
  writer_->Finish();
  const Digest digest = writer_->PlaintextDigest();
  writer_.reset();
  output_.Commit();
  return digest;
}

FileCommandOutcome EncryptAgeFileCommand(std::string_view inName, std::string_view outName,
                                         std::string_view passphrase,
                                         const AgeCommandOptions& options) {
  InputFile input;
  std::string outPath;
  if (auto refused = OpenNamed(inName, outName, options, input, outPath)) return *refused;
  AgeFileWriter writer;
  if (!writer.Open(outPath, passphrase, options, ThreadsFor(input.Status(), options.parallel),
                   options.plaintextDigest != nullptr)) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenOut);
  }
  EncryptAll(input.Fd(), input.Status(), options,
             [&](const std::uint8_t* data, std::size_t size) { writer.Write(data, size); });
  input.Close();
  const Digest digest = writer.Commit();
  if (options.plaintextDigest) *options.plaintextDigest = digest;
  return MakeFileCommandOutcome(FileCommandResult::Encrypted);
}

FileCommandOutcome DecryptAgeFileCommand(std::string_view inName, std::string_view outName,
                                         std::string_view passphrase,
                                         const AgeCommandOptions& options) {
  InputFile input;
  std::string outPath;
  if (auto refused = OpenNamed(inName, outName, options, input, outPath)) return *refused;
  OutputFile output;
  if (!output.Open(outPath)) return MakeFileCommandOutcome(FileCommandResult::CannotOpenOut);
  FdSource source(input.Fd());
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
  InputFile input;
  if (!input.Open(ResolveAgainst(options.baseFolder, std::string(inName)))) {
    return MakeFileCommandOutcome(FileCommandResult::CannotOpenIn);
  }
  FdSource source(input.Fd());
  NullSink sink;
  if (DecryptAll(source, input.Status(), passphrase, sink, options) ==
      ReadResult::IncorrectPassphrase) {
    return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  }
  return MakeFileCommandOutcome(FileCommandResult::Decrypted);
}

FileCommandOutcome EncryptAgeStream(int inFd, int outFd, std::string_view passphrase,
                                    const AgeCommandOptions& options) {
  const struct stat status = StatusOf(inFd);
  FdSink sink(outFd);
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

FileCommandOutcome DecryptAgeStream(int inFd, int outFd, std::string_view passphrase,
                                    const AgeCommandOptions& options,
                                    std::span<const std::uint8_t> alreadyRead) {
  const struct stat status = StatusOf(inFd);
  FdSource rest(inFd);
  ReplaySource source({alreadyRead.begin(), alreadyRead.end()}, rest);
  FdSink sink(outFd);
  if (DecryptAll(source, status, passphrase, sink, options) == ReadResult::IncorrectPassphrase) {
    return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  }
  return MakeFileCommandOutcome(FileCommandResult::Decrypted);
}

}  // namespace norvane::age
