#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "app/commands/work_pool.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"

namespace norvane {

namespace platform {
class OutputFile;
}  // namespace platform
class ProgressReport;

// Moves data through memory in chunks, with the reading and the writing overlapping whatever
// the caller does to a chunk in between. The chunks form a ring: a source fills free ones in
// place, the caller changes them in place in turn, a sink drains them and frees them again,
// so no byte is copied between the three. Either side may be left out: without a source the
// caller gets free chunks to fill (and says how much it filled), without a sink a chunk is free
// again once the caller passes it on.
//
// The input is read until a read returns less than a whole chunk, exactly as a plain read loop
// would. The source reads on a thread of the pool, or, for an input whose reads may wait
// forever (a pipe), in Next on the calling thread, since a thread blocked in such a read
// could not be stopped; the sink writes on the pool. Either side starts there only once it
// has something to overlap: the first chunk is read in Next, since the caller waits for it in
// any case, and a first chunk passed that is the last is written in Pass, so that an input of
// one chunk costs no hand-over between threads. A build without threads does both on the
// calling thread. Failures of either side are raised to the caller at its next call, or by
// the call that met them where it ran on the calling thread.
// Destroying the ring stops both sides at their next chunk and waits for them.
//
// A side that has nothing to do sleeps, and is woken only once there is a batch of work for
// it (half the ring), not for every chunk: the reader and the writer are usually faster than
// the caller, and a wake-up per chunk costs more processor time than the overlap saves.
class ChunkRing {
 public:
  // The names of the reading and the writing thread (at most 15 characters).
  static constexpr const char* kReaderThreadName = "norvane-read";
  static constexpr const char* kWriterThreadName = "norvane-write";

  // Fills data with up to size bytes and returns how many; fewer ends the input.
  using Source = std::function<std::size_t(std::uint8_t* data, std::size_t size)>;
  // Takes size bytes of data; done with them once it returns.
  using Sink = std::function<void(const std::uint8_t* data, std::size_t size)>;

  struct Sides {
    Source source = {};  // none: Next gives free chunks to fill
    // Read in Next instead: for inputs whose reads need not end (pipes, terminals).
    bool readInline = false;
    Sink sink = {};  // none: Pass frees the chunk
  };

  // chunks: how many buffers of chunkBytes the ring has, raised to what the sides need (one
  // for the caller, one more for each side on the pool). storage: the buffers, chunks *
  // chunkBytes bytes owned and wiped by the caller; without it the ring has its own, wiped.
  ChunkRing(std::size_t chunkBytes, std::size_t chunks, Sides sides,
            std::span<std::uint8_t> storage = {});
  ~ChunkRing();
  ChunkRing(const ChunkRing&) = delete;
  ChunkRing& operator=(const ChunkRing&) = delete;

  // The next chunk, to be changed in place: with a source, what it read, shorter than a whole
  // chunk only at the end of the input (then possibly empty); without one, a whole free chunk.
  // Raises the error of a failed read or write.
  std::span<std::uint8_t> Next();
  // Hands the chunk that Next gave on to the sink, with bytes of it filled (all it had when
  // not said); a chunk shorter than a whole one is the last. Raises the error of a failed
  // write where the sink writes here.
  void Pass();
  void Pass(std::size_t bytes);
  // Waits until every chunk passed is written; raises the error of a failed write.
  void Drain();
  // The same for a caller that ends on an error of its own, which is the one to raise: the
  // chunks passed before it still reach the sink.
  void DrainQuietly() noexcept;

 private:
  std::uint8_t* Chunk(std::uint64_t sequence) noexcept;
  std::size_t& Size(std::uint64_t sequence) noexcept;
  // The first Next of a ring that reads on the pool: the first chunk, read here.
  std::span<std::uint8_t> ReadFirstChunk();
  // The reader's and the writer's loops, from chunk first on.
  void Read(std::uint64_t first);
  void Write(std::uint64_t first);
  // Asks the reader and the writer to stop at their next chunk and waits for them.
  void Stop() noexcept;
  // Whether the buffer of chunk sequence is free; under the lock.
  bool Free(std::uint64_t sequence) const noexcept { return sequence < written_ + chunks_; }
  // Whether the writer has a batch to write; under the lock.
  bool WriterHasWork(std::uint64_t sequence) const noexcept;
  // Whether a sleeping reader on the pool has a batch of free buffers; under the lock.
  bool ReaderHasRoom() const noexcept;
  // Records chunks as written and says whom to wake; under the lock.
  void Written(std::uint64_t count, bool& wakeReader, bool& wakeCaller) noexcept;
  void Wake(bool reader, bool caller) noexcept;
  // Records a failure and wakes the caller; from the reader or the writer.
  void Fail(std::exception_ptr& slot);

  Source source_;
  Sink sink_;
  bool readOnPool_;
  bool writeOnPool_;
  bool readerStarted_ = false;  // the caller's alone: set before the reader exists
  bool writerStarted_ = false;
  std::size_t chunkBytes_;
  std::size_t chunks_;
  std::size_t batch_;  // chunks of work that wake a sleeping reader or writer
  SecretBytes owned_;
  std::uint8_t* buffers_;
  std::vector<std::size_t> sizes_;

  std::mutex mutex_;
  // One wake-up for each party, sent only while that party sleeps.
  std::condition_variable readerWake_;  // a batch of buffers was written and is free
  std::condition_variable callerWake_;  // a chunk was read or freed, all were written, a failure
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

// A file as the ring's source, read to its end. For a file whose reads end (not a pipe).
ChunkRing::Source ReadsOf(platform::FileView file);
// The same for any file read inline: a read that a signal interrupts asks the progress
// callback whether to go on, so a cancel reaches a ring that waits on a pipe.
ChunkRing::Source CancellableReadsOf(platform::FileView file, ProgressReport& progress);
// The output file as the ring's sink.
ChunkRing::Sink WritesTo(platform::OutputFile& output);

}  // namespace norvane
