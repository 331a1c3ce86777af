#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <thread>

#include "app/commands/output_file.h"
#include "crypto/secret_bytes.h"

namespace norvane {

// Moves a file through memory in chunks, reading on one thread and writing on another, so
// that both overlap whatever the caller does to a chunk in between. Three chunks are in
// flight: one being read, one with the caller, one being written. The input is read until a
// read returns less than a whole chunk, exactly as a plain read loop would. The buffers may
// hold plaintext and are overwritten before they are released. Destroying the pipeline stops
// both threads at their next chunk and waits for them.
class ChunkPipeline {
 public:
  ChunkPipeline(int inputFd, OutputFile& output, std::size_t chunkBytes);
  ~ChunkPipeline();
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // The next chunk of input, to be changed in place; shorter than a whole chunk only at the
  // end of the input (then possibly empty). Raises the error of a failed read or write.
  std::span<std::uint8_t> Next();
  // Queues the chunk that Next gave for writing.
  void Pass();
  // Waits until every queued chunk is written; raises the error of a failed write.
  void Drain();

 private:
  static constexpr std::size_t kChunks = 3;

  std::uint8_t* Chunk(std::uint64_t sequence) noexcept;
  void Read(std::stop_token stop, int inputFd);
  void Write(std::stop_token stop, OutputFile& output);
  // Changes the shared state under the lock, then wakes the given parties.
  template <class Change, class... Wakes>
  void Publish(Change change, Wakes&... wakes);

  std::size_t chunkBytes_;
  SecretBytes buffers_;
  std::size_t sizes_[kChunks] = {};

  std::mutex mutex_;
  // One wake-up for each party, so that a change wakes only the one waiting for it.
  std::condition_variable_any readerWake_;  // a buffer was written and is free again
  std::condition_variable_any callerWake_;  // a chunk was read or written, or a failure
  std::condition_variable_any writerWake_;  // a chunk was passed
  // Chunks read, handed back by the caller, and written, counted from the start.
  std::uint64_t read_ = 0;
  std::uint64_t passed_ = 0;
  std::uint64_t written_ = 0;
  std::exception_ptr readFailure_;
  std::exception_ptr writeFailure_;

  std::jthread reader_;  // last: they stop and join before the buffers go
  std::jthread writer_;
};

}  // namespace norvane
