// The age commands between a source and a sink.
#include <atomic>

#include "app/age/age_commands.h"
#include "app/age/age_writer.h"
#include "app/age/command_support.h"
#include "app/age/stream_reading.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "crypto/secret_bytes.h"

namespace norvane::age {

namespace {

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

}  // namespace

ReadResult DecryptAll(ByteSource& input, const platform::FileStatus& status,
                      std::string_view passphrase, ByteSink& sink,
                      const AgeCommandOptions& options) {
  CountingSource counted(input);
  const Progress progress(options.progress, KnownSize(status));
  ReadSettings settings;
  settings.maxWorkFactor = options.maxWorkFactor;
  settings.threads = ThreadsFor(status, options.parallel);
  settings.readAhead = status.IsRegular() && settings.threads > 1;
  settings.afterBatch = [&] { progress.Report(counted.Count()); };
  if (!options.plaintextDigest) return DecryptAge(counted, passphrase, sink, settings);
  DigestingSink digesting(&sink);
  const ReadResult result = DecryptAge(counted, passphrase, digesting, settings);
  const PlaintextDigest digest = digesting.Final();
  if (result == ReadResult::Opened) *options.plaintextDigest = digest;
  return result;
}

FileCommandOutcome DecryptAgeStream(ByteSource& in, ByteSink& sink, std::string_view passphrase,
                                    const AgeCommandOptions& options) {
  if (DecryptAll(in, platform::FileStatus{}, passphrase, sink, options) ==
      ReadResult::IncorrectPassphrase) {
    return MakeFileCommandOutcome(FileCommandResult::IncorrectPassphrase);
  }
  return MakeFileCommandOutcome(FileCommandResult::Decrypted);
}

FileCommandOutcome EncryptAgeStream(ByteSource& in, ByteSink& sink, std::string_view passphrase,
                                    const AgeCommandOptions& options) {
  AgeWriter writer(sink, passphrase,
                   WriteSettings{.workFactor = options.workFactor,
                                 .armor = options.armor,
                                 .threads = ThreadsFor(platform::FileStatus{}, options.parallel),
                                 .digest = options.plaintextDigest != nullptr});
  ProgressReport progress(options.progress, 0);
  SecretBytes buffer(kPlaintextReadBytes);
  for (;;) {
    const std::size_t got = in.Read(buffer.Data(), kPlaintextReadBytes);
    writer.Write(buffer.Data(), got);
    progress.Advance(got);
    if (got < kPlaintextReadBytes) break;
  }
  writer.Finish();
  if (options.plaintextDigest) *options.plaintextDigest = writer.PlaintextDigest();
  return MakeFileCommandOutcome(FileCommandResult::Encrypted);
}

}  // namespace norvane::age
