#include "app/commands/chunk_pipeline.h"

#include <pthread.h>

#include <algorithm>

#include "platform/file.h"

namespace norvane {

namespace {

// Sleeps on wake until ready holds, with sleeping set meanwhile so that the other parties
// know to wake this one; false if stop was requested first.
template <class Ready>
bool SleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wake,
                bool& sleeping, std::stop_token stop, Ready ready) {
  if (ready()) return true;
  sleeping = true;
  const bool got = wake.wait(lock, stop, ready);
  sleeping = false;
  return got;
}

}  // namespace

ChunkPipeline::ChunkPipeline(platform::FileView inputFd, platform::OutputFile& output,
                             std::size_t chunkBytes, std::size_t chunks)
    : chunkBytes_(chunkBytes),
      chunks_(std::max<std::size_t>(chunks, 3)),
      batch_(chunks_ / 2),
      buffers_(chunks_ * chunkBytes),
      sizes_(chunks_, 0) {
  reader_ = std::jthread([this, inputFd](std::stop_token stop) { Read(stop, inputFd); });
  writer_ = std::jthread([this, &output](std::stop_token stop) { Write(stop, output); });
  // Named from here, so that they carry their names from the start (in top -H, a debugger).
  ::pthread_setname_np(reader_.native_handle(), kReaderThreadName);
  ::pthread_setname_np(writer_.native_handle(), kWriterThreadName);
}

ChunkPipeline::~ChunkPipeline() {
  reader_.request_stop();
  writer_.request_stop();
  if (reader_.joinable()) reader_.join();
  if (writer_.joinable()) writer_.join();
}

std::uint8_t* ChunkPipeline::Chunk(std::uint64_t sequence) noexcept {
  return buffers_.Data() + (sequence % chunks_) * chunkBytes_;
}

std::size_t& ChunkPipeline::Size(std::uint64_t sequence) noexcept {
  return sizes_[sequence % chunks_];
}

std::span<std::uint8_t> ChunkPipeline::Next() {
  std::unique_lock lock(mutex_);
  SleepUntil(lock, callerWake_, callerSleeps_, {},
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
  SleepUntil(lock, callerWake_, callerSleeps_, {},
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

void ChunkPipeline::Read(std::stop_token stop, platform::FileView inputFd) {
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      // The chunk that shared this buffer before must be written first; once the ring is
      // full, wait for a batch of free buffers.
      std::unique_lock lock(mutex_);
      if (sequence >= written_ + chunks_ &&
          !SleepUntil(lock, readerWake_, readerSleeps_, stop,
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

void ChunkPipeline::Write(std::stop_token stop, platform::OutputFile& output) {
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      // Chunks already passed are written one after the other; once none is left, sleep
      // until a batch is there.
      std::unique_lock lock(mutex_);
      if (stop.stop_requested()) return;
      if (sequence >= passed_ && !SleepUntil(lock, writerWake_, writerSleeps_, stop,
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
