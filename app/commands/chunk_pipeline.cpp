#include "app/commands/chunk_pipeline.h"

#include "app/commands/posix_file.h"

namespace norvane {

ChunkPipeline::ChunkPipeline(int inputFd, OutputFile& output, std::size_t chunkBytes)
    : chunkBytes_(chunkBytes), buffers_(kChunks * chunkBytes) {
  reader_ = std::jthread([this, inputFd](std::stop_token stop) { Read(stop, inputFd); });
  writer_ = std::jthread([this, &output](std::stop_token stop) { Write(stop, output); });
}

ChunkPipeline::~ChunkPipeline() {
  reader_.request_stop();
  writer_.request_stop();
  if (reader_.joinable()) reader_.join();
  if (writer_.joinable()) writer_.join();
}

std::uint8_t* ChunkPipeline::Chunk(std::uint64_t sequence) noexcept {
  return buffers_.Data() + (sequence % kChunks) * chunkBytes_;
}

std::span<std::uint8_t> ChunkPipeline::Next() {
  std::unique_lock lock(mutex_);
  callerWake_.wait(lock, [this] { return passed_ < read_ || readFailure_ || writeFailure_; });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
  // A failed read counts only once every chunk before it has had its turn.
  if (passed_ == read_) std::rethrow_exception(readFailure_);
  return {Chunk(passed_), sizes_[passed_ % kChunks]};
}

void ChunkPipeline::Pass() {
  Publish([this] { ++passed_; }, writerWake_);
}

template <class Change, class... Wakes>
void ChunkPipeline::Publish(Change change, Wakes&... wakes) {
  {
    std::lock_guard lock(mutex_);
    change();
  }
  (wakes.notify_all(), ...);
}

void ChunkPipeline::Drain() {
  std::unique_lock lock(mutex_);
  callerWake_.wait(lock, [this] { return written_ == passed_ || writeFailure_; });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
}

void ChunkPipeline::Read(std::stop_token stop, int inputFd) {
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      // The chunk that shared this buffer before must be written first.
      std::unique_lock lock(mutex_);
      if (!readerWake_.wait(lock, stop, [&] { return sequence < written_ + kChunks; })) return;
    }
    std::size_t got = 0;
    try {
      got = ReadFully(inputFd, Chunk(sequence), chunkBytes_);
    } catch (...) {
      Publish([this] { readFailure_ = std::current_exception(); }, callerWake_);
      return;
    }
    Publish(
        [&] {
          sizes_[sequence % kChunks] = got;
          read_ = sequence + 1;
        },
        callerWake_);
    if (got < chunkBytes_) return;
  }
}

void ChunkPipeline::Write(std::stop_token stop, OutputFile& output) {
  for (std::uint64_t sequence = 0;; ++sequence) {
    {
      std::unique_lock lock(mutex_);
      if (!writerWake_.wait(lock, stop, [&] { return sequence < passed_; })) return;
    }
    try {
      output.Write(Chunk(sequence), sizes_[sequence % kChunks]);
    } catch (...) {
      Publish([this] { writeFailure_ = std::current_exception(); }, callerWake_);
      return;
    }
    Publish([&] { written_ = sequence + 1; }, readerWake_, callerWake_);
  }
}

}  // namespace norvane
