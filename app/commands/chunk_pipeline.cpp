#include "app/commands/chunk_pipeline.h"

#include <algorithm>

#include "platform/file.h"

namespace norvane {

namespace {

// Sleeps on wake until ready holds, with sleeping set meanwhile so that the other parties
// know to wake this one; false if stopping was set first.
template <class Ready>
bool SleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, bool& sleeping,
                const bool& stopping, Ready ready) {
  if (ready()) return true;
  sleeping = true;
  wake.wait(lock, [&] { return stopping || ready(); });
  sleeping = false;
  return ready();
}

// The caller's waits end only with what they wait for: the reader and the writer always
// report a failure, and the pipeline stops only once the caller is done with it.
constexpr bool kNeverStops = false;

}  // namespace

ChunkPipeline::ChunkPipeline(platform::FileView inputFd, platform::OutputFile& output,
                             std::size_t chunkBytes, std::size_t chunks)
    : chunkBytes_(chunkBytes),
      chunks_(std::max<std::size_t>(chunks, 3)),
      batch_(chunks_ / 2),
      buffers_(chunks_ * chunkBytes),
      sizes_(chunks_, 0) {
  WorkPool& pool = WorkPool::Shared();
  reader_ = pool.Start([this, inputFd] { Read(inputFd); }, kReaderThreadName);
  try {
    writer_ = pool.Start([this, &output] { Write(output); }, kWriterThreadName);
  } catch (...) {
    Stop();  // the destructor does not run for a constructor that fails
    throw;
  }
}

ChunkPipeline::~ChunkPipeline() {
  Stop();
}

void ChunkPipeline::Stop() noexcept {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  readerWake_.notify_one();
  writerWake_.notify_one();
  // Both catch their own failures; waiting only sees them end.
  reader_ = {};
  writer_ = {};
}

std::uint8_t* ChunkPipeline::Chunk(std::uint64_t sequence) noexcept {
  return buffers_.Data() + (sequence % chunks_) * chunkBytes_;
}

std::size_t& ChunkPipeline::Size(std::uint64_t sequence) noexcept {
  return sizes_[sequence % chunks_];
}

std::span<std::uint8_t> ChunkPipeline::Next() {
  std::unique_lock lock(mutex_);
  SleepUntil(lock, callerWake_, callerSleeps_, kNeverStops,
             [this] { return passed_ < read_ || readFailure_ || writeFailure_; });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
  // A failed read counts only once every chunk before it has had its turn.
  if (passed_ == read_) std::rethrow_exception(readFailure_);
  return {Chunk(passed_), Size(passed_)};
}

bool ChunkPipeline::WriterHasWork(std::uint64_t sequence) const noexcept {
  return sequence < passed_ && (flush_ || passed_ - sequence >= batch_);
}

void ChunkPipeline::Pass() {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (Size(passed_) < chunkBytes_) flush_ = true;
    ++passed_;
    wake = writerSleeps_ && WriterHasWork(written_);
  }
  if (wake) writerWake_.notify_one();
}

void ChunkPipeline::Drain() {
  std::unique_lock lock(mutex_);
  flush_ = true;
  if (writerSleeps_ && WriterHasWork(written_)) writerWake_.notify_one();
  SleepUntil(lock, callerWake_, callerSleeps_, kNeverStops,
             [this] { return written_ == passed_ || writeFailure_; });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
}

void ChunkPipeline::Fail(std::exception_ptr& slot) {
  {
    std::lock_guard lock(mutex_);
    slot = std::current_exception();
  }
  callerWake_.notify_one();
}

void ChunkPipeline::Read(platform::FileView inputFd) {
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      // The chunk that shared this buffer before must be written first; once the ring is
      // full, wait for a batch of free buffers.
      std::unique_lock lock(mutex_);
      if (sequence >= written_ + chunks_ &&
          !SleepUntil(lock, readerWake_, readerSleeps_, stopping_,
                      [&] { return sequence + batch_ <= written_ + chunks_; })) {
        return;
      }
    }
    std::size_t got = 0;
    try {
      got = platform::ReadFully(inputFd, Chunk(sequence), chunkBytes_);
    } catch (...) {
      return Fail(readFailure_);
    }
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      Size(sequence) = got;
      read_ = sequence + 1;
      wake = callerSleeps_;
    }
    if (wake) callerWake_.notify_one();
    if (got < chunkBytes_) return;
  }
}

void ChunkPipeline::Write(platform::OutputFile& output) {
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      // Chunks already passed are written one after the other; once none is left, sleep
      // until a batch is there.
      std::unique_lock lock(mutex_);
      if (stopping_) return;
      if (sequence >= passed_ && !SleepUntil(lock, writerWake_, writerSleeps_, stopping_,
                                             [&] { return WriterHasWork(sequence); })) {
        return;
      }
    }
    try {
      output.Write(Chunk(sequence), Size(sequence));
    } catch (...) {
      return Fail(writeFailure_);
    }
    bool wakeReader = false, wakeCaller = false;
    {
      std::lock_guard lock(mutex_);
      written_ = sequence + 1;
      wakeReader = readerSleeps_ && read_ + batch_ <= written_ + chunks_;
      wakeCaller = callerSleeps_ && written_ == passed_;
    }
    if (wakeReader) readerWake_.notify_one();
    if (wakeCaller) callerWake_.notify_one();
  }
}

}  // namespace norvane
