#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "app/age/age_reader.h"
#include "app/commands/file_commands.h"
#include "app/commands/piece_digests.h"
#include "platform/output_file.h"

namespace norvane::age {

// Counts the bytes taken from a source, for progress in input bytes; it may be read ahead on
// another thread.
class CountedSource : public ByteSource {
 public:
  explicit CountedSource(ByteSource& source) : source_(source) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  std::uint64_t Count() const noexcept { return count_; }

 private:
  ByteSource& source_;
  std::atomic<std::uint64_t> count_ = 0;
};

// Calls progress(bytes read so far, total) after every batch; false cancels.
std::function<void()> ReportAfterBatch(const CountedSource& source,
                                       const ProgressCallback& progress, std::uint64_t total);

// One of the two halves of a command that reads size bytes twice (once its input, once what
// it wrote): progress of the half, whatever its own total, as bytes from offset of 2 * size.
ProgressCallback HalfOfTwo(const ProgressCallback& progress, std::uint64_t offset,
                           std::uint64_t size);

// Plaintext on its way through a reading, into digests: each batch's pieces hash on the
// digests' threads, beside the opening of the next batch.
class PieceDigestSink : public ByteSink {
 public:
  explicit PieceDigestSink(PieceDigests& digests, ByteSink* next = nullptr)
      : digests_(digests), next_(next) {}
  void Write(const std::uint8_t* data, std::size_t size) override;

 private:
  PieceDigests& digests_;
  ByteSink* next_;
};

// Reads the finished, still unnamed age file of output from its start with passphrase, as any
// reader would, and takes the digests of the plaintext it holds (finished): false when the
// passphrase does not open it. A damaged file raises AgeError; an output that cannot be read
// back (not a regular file) raises AgeError too. progress sees the bytes read of the file's
// size.
bool DigestWritten(const platform::OutputFile& output, std::string_view passphrase,
                   ReadSettings settings, const ProgressCallback& progress, PieceDigests& digests);

}  // namespace norvane::age
