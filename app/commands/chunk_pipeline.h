#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <span>
#include <vector>

#include "app/commands/work_pool.h"
#include "crypto/secret_bytes.h"
#include "platform/output_file.h"

namespace norvane {

// Moves a file through memory in chunks, reading on one thread of the pool and writing on
// another, so that both overlap whatever the caller does to a chunk in between. The chunks
// form a ring: the reader fills free ones in place, the caller changes them in place in turn,
// the writer writes them and frees them again, so no byte is copied between the three. The
// input is read until a read returns less than a whole chunk, exactly as a plain read loop
// would. The buffers may hold plaintext and are overwritten before they are released.
// Destroying the pipeline stops both threads at their next chunk and waits for them.
//
// A thread that has nothing to do sleeps, and is woken only once there is a batch of work for
// it (half the ring), not for every chunk: the reader and the writer are usually faster than
// the caller, and a wake-up per chunk costs more processor time than the overlap saves.
class ChunkPipeline {
 public:
  // The names of the reading and the writing thread (at most 15 characters).
  static constexpr const char* kReaderThreadName = "norvane-read";
  static constexpr const char* kWriterThreadName = "norvane-write";

  // chunks: how many buffers of chunkBytes the ring has, at least 3.
  ChunkPipeline(platform::FileView inputFd, platform::OutputFile& output, std::size_t chunkBytes,
                std::size_t chunks = 3);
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
  std::uint8_t* Chunk(std::uint64_t sequence) noexcept;
  std::size_t& Size(std::uint64_t sequence) noexcept;
  void Read(platform::FileView inputFd);
  void Write(platform::OutputFile& output);
  // Asks the reader and the writer to stop at their next chunk and waits for them.
  void Stop() noexcept;
  // Whether the writer has a batch to write; under the lock.
  bool WriterHasWork(std::uint64_t sequence) const noexcept;
  // Records a failure and wakes the caller; from the reader or the writer.
  void Fail(std::exception_ptr& slot);

  std::size_t chunkBytes_;
  std::size_t chunks_;
  std::size_t batch_;  // chunks of work that wake a sleeping reader or writer
  SecretBytes buffers_;
  std::vector<std::size_t> sizes_;

  std::mutex mutex_;
  // One wake-up for each party, sent only while that party sleeps.
  std::condition_variable readerWake_;  // a batch of buffers was written and is free
  std::condition_variable callerWake_;  // a chunk was read, all were written, a failure
  std::condition_variable writerWake_;  // a batch of chunks was passed, or the last one
  bool readerSleeps_ = false;
  bool callerSleeps_ = false;
  bool writerSleeps_ = false;
  // Chunks read, handed back by the caller, and written, counted from the start.
  std::uint64_t read_ = 0;
  std::uint64_t passed_ = 0;
  std::uint64_t written_ = 0;
  // The last chunk was passed, or the caller waits for all to be written: write what is there.
  bool flush_ = false;
  std::exception_ptr readFailure_;
  std::exception_ptr writeFailure_;
  bool stopping_ = false;  // the reader and the writer are to end at their next chunk

  WorkPool::Job reader_;  // last: they end before the buffers go
  WorkPool::Job writer_;
};

}  // namespace norvane
