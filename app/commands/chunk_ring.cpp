#include "app/commands/chunk_ring.h"

#include <algorithm>
#include <stdexcept>

#include "app/commands/brief_spin.h"
#include "app/commands/container_stream.h"
#include "platform/output_file.h"
#include "platform/threads_available.h"

namespace norvane {

namespace {

// Sleeps on wake until ready holds, with sleeping set meanwhile so that the other parties
// know to wake this one; false if stopping was set first. It looks again for a few
// microseconds first: on a small input, or at the end of a large one, the wait is mostly
// shorter than a sleep and a wake-up.
template <class Ready>
bool SleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, bool& sleeping,
                const bool& stopping, Ready ready) {
  if (ready()) return true;
  lock.unlock();
  SpinBriefly([&] {
    const std::lock_guard look(*lock.mutex());
    return stopping || ready();
  });
  lock.lock();
  if (ready()) return true;
  sleeping = true;
  wake.wait(lock, [&] { return stopping || ready(); });
  sleeping = false;
  return ready();
}

// The caller's waits end only with what they wait for: the reader and the writer always
// report a failure, and the ring stops only once the caller is done with it.
constexpr bool kNeverStops = false;

}  // namespace

ChunkRing::ChunkRing(std::size_t chunkBytes, std::size_t chunks, Sides sides,
                     std::span<std::uint8_t> storage)
    : source_(std::move(sides.source)),
      sink_(std::move(sides.sink)),
      readOnPool_(platform::kThreadsAvailable && source_ && !sides.readInline),
      writeOnPool_(platform::kThreadsAvailable && sink_),
      chunkBytes_(chunkBytes),
      chunks_(std::max<std::size_t>(chunks, 1 + readOnPool_ + writeOnPool_)),
      batch_(std::max<std::size_t>(chunks_ / 2, 1)),
      owned_(storage.empty() ? chunks_ * chunkBytes : 0),
      buffers_(storage.empty() ? owned_.Data() : storage.data()),
      sizes_(chunks_, 0) {
  if (!storage.empty() && storage.size() < chunks_ * chunkBytes) {
    throw std::invalid_argument("ChunkRing: storage smaller than its chunks");
  }
  // The reader and the writer start on the pool only once there is something to overlap
  // (see Next and Pass): an input of one chunk costs no hand-over between threads.
}

ChunkRing::~ChunkRing() {
  Stop();
}

void ChunkRing::Stop() noexcept {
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

std::uint8_t* ChunkRing::Chunk(std::uint64_t sequence) noexcept {
  return buffers_ + (sequence % chunks_) * chunkBytes_;
}

std::size_t& ChunkRing::Size(std::uint64_t sequence) noexcept {
  return sizes_[sequence % chunks_];
}

std::span<std::uint8_t> ChunkRing::ReadFirstChunk() {
  readerStarted_ = true;
  std::size_t got = 0;
  try {
    got = source_(Chunk(0), chunkBytes_);
  } catch (...) {
    const std::lock_guard lock(mutex_);
    readFailure_ = std::current_exception();  // for any later Next too, as the reader's
    throw;
  }
  {
    const std::lock_guard lock(mutex_);
    Size(0) = got;
    read_ = 1;
  }
  if (got == chunkBytes_) {
    reader_ = WorkPool::Shared().Start([this] { Read(1); }, kReaderThreadName);
  }
  return {Chunk(0), got};
}

std::span<std::uint8_t> ChunkRing::Next() {
  // The caller waits for the first chunk whoever reads it, so it reads it itself; the reader
  // on the pool reads ahead from the second, and only for an input that goes on that far.
  if (readOnPool_ && !readerStarted_) return ReadFirstChunk();
  std::unique_lock lock(mutex_);
  if (readOnPool_) {
    SleepUntil(lock, callerWake_, callerSleeps_, kNeverStops,
               [this] { return passed_ < read_ || readFailure_ || writeFailure_; });
    if (writeFailure_) std::rethrow_exception(writeFailure_);
    // A failed read counts only once every chunk before it has had its turn.
    if (passed_ == read_) std::rethrow_exception(readFailure_);
    return {Chunk(passed_), Size(passed_)};
  }
  // Filled here: wait only for the writer to free the buffer.
  SleepUntil(lock, callerWake_, callerSleeps_, kNeverStops,
             [this] { return Free(passed_) || writeFailure_; });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
  const std::uint64_t sequence = passed_;
  lock.unlock();
  // Only the caller touches a chunk it has not passed, so its size needs no lock.
  Size(sequence) = source_ ? source_(Chunk(sequence), chunkBytes_) : chunkBytes_;
  return {Chunk(sequence), Size(sequence)};
}

bool ChunkRing::WriterHasWork(std::uint64_t sequence) const noexcept {
  return sequence < passed_ && (flush_ || passed_ - sequence >= batch_);
}

bool ChunkRing::ReaderHasRoom() const noexcept {
  return read_ + batch_ <= written_ + chunks_;
}

void ChunkRing::Written(std::uint64_t count, bool& wakeReader, bool& wakeCaller) noexcept {
  written_ = count;
  wakeReader = readerSleeps_ && ReaderHasRoom();
  wakeCaller = callerSleeps_ && (written_ == passed_ || (!readOnPool_ && Free(passed_)));
}

void ChunkRing::Wake(bool reader, bool caller) noexcept {
  if (reader) readerWake_.notify_one();
  if (caller) callerWake_.notify_one();
}

void ChunkRing::Pass() {
  Pass(Size(passed_));
}

void ChunkRing::Pass(std::size_t bytes) {
  bool wakeReader = false, wakeCaller = false, wakeWriter = false;
  // Before the writer has started, a chunk shorter than a whole one is the last of all and has
  // nothing to overlap: it is written here. A whole one starts the writer, from this chunk.
  const bool writeHere = sink_ && (!writeOnPool_ || (!writerStarted_ && bytes < chunkBytes_));
  if (sink_ && !writeHere && !writerStarted_) {
    writerStarted_ = true;
    writer_ =
        WorkPool::Shared().Start([this, first = passed_] { Write(first); }, kWriterThreadName);
  }
  if (writeHere) {
    sink_(Chunk(passed_), bytes);
    const std::lock_guard lock(mutex_);
    ++passed_;
    Written(passed_, wakeReader, wakeCaller);
  } else {
    const std::lock_guard lock(mutex_);
    Size(passed_) = bytes;
    if (bytes < chunkBytes_) flush_ = true;
    ++passed_;
    if (sink_) {
      wakeWriter = writerSleeps_ && WriterHasWork(written_);
    } else {
      Written(passed_, wakeReader, wakeCaller);
    }
  }
  if (wakeWriter) writerWake_.notify_one();
  Wake(wakeReader, wakeCaller);
}

void ChunkRing::Drain() {
  if (!writeOnPool_) return;
  std::unique_lock lock(mutex_);
  flush_ = true;
  if (writerSleeps_ && WriterHasWork(written_)) writerWake_.notify_one();
  SleepUntil(lock, callerWake_, callerSleeps_, kNeverStops,
             [this] { return written_ == passed_ || writeFailure_; });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
}

void ChunkRing::DrainQuietly() noexcept {
  try {
    Drain();
  } catch (...) {
    // The caller's own error is raised instead.
  }
}

void ChunkRing::Fail(std::exception_ptr& slot) {
  {
    std::lock_guard lock(mutex_);
    slot = std::current_exception();
  }
  callerWake_.notify_one();
}

void ChunkRing::Read(std::uint64_t first) {
  for (std::uint64_t sequence = first;; ++sequence) {
    {
      // The chunk that shared this buffer before must be written first; once the ring is
      // full, wait for a batch of free buffers.
      std::unique_lock lock(mutex_);
      if (stopping_) return;
      if (!Free(sequence) && !SleepUntil(lock, readerWake_, readerSleeps_, stopping_,
                                         [&] { return sequence + batch_ <= written_ + chunks_; })) {
        return;
      }
    }
    std::size_t got = 0;
    try {
      got = source_(Chunk(sequence), chunkBytes_);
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

void ChunkRing::Write(std::uint64_t first) {
  for (std::uint64_t sequence = first;; ++sequence) {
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
      sink_(Chunk(sequence), Size(sequence));
    } catch (...) {
      return Fail(writeFailure_);
    }
    bool wakeReader = false, wakeCaller = false;
    {
      std::lock_guard lock(mutex_);
      Written(sequence + 1, wakeReader, wakeCaller);
    }
    Wake(wakeReader, wakeCaller);
  }
}

ChunkRing::Source ReadsOf(platform::FileView file) {
  return [file](std::uint8_t* data, std::size_t size) {
    return platform::ReadFully(file, data, size);
  };
}

ChunkRing::Source CancellableReadsOf(platform::FileView file, ProgressReport& progress) {
  return [file, &progress](std::uint8_t* data, std::size_t size) {
    return ReadChunk(file, data, size, progress);
  };
}

ChunkRing::Sink WritesTo(platform::OutputFile& output) {
  return [&output](const std::uint8_t* data, std::size_t size) { output.Write(data, size); };
}

}  // namespace norvane
