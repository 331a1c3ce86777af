#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// How large inputs are split over threads. The defaults suit any use; tests and measurements
// change them.
struct ParallelTuning {
  // Inputs of at least this many bytes take the threaded path.
  std::uint64_t from = std::uint64_t{4} << 20;
  // Threads at work on one input, the calling one included; 0 lets the cipher's own speed
  // decide (see DecryptionThreads), up to maxThreads.
  unsigned threads = 0;
  // The most threads the default takes; 0 is DefaultThreadCount().
  unsigned maxThreads = 0;
  // Bytes one thread decrypts at a time (see EffectiveRangeBytes).
  std::size_t rangeBytes = std::size_t{64} << 10;
};

inline constexpr unsigned kMaxThreads = 32;

// A file is read in chunks of this many ranges per thread: a thread that starts late, or
// runs slow on a busy machine, leaves its share to the others instead of holding up the
// chunk.
inline constexpr std::size_t kRangesPerThread = 4;

// One thread per processor core, at most 16: beyond that memory bandwidth, not the cipher,
// sets the pace.
unsigned DefaultThreadCount() noexcept;

// The tuning's thread count and range size made usable: 1 to kMaxThreads threads (the
// default's limit for 0), whole 16-byte units from 16 bytes to 16 MiB.
unsigned EffectiveThreads(const ParallelTuning& tuning) noexcept;
std::size_t EffectiveRangeBytes(const ParallelTuning& tuning) noexcept;

// How fast the output of decryption is taken away, in bytes per second, measured on the
// machine the defaults were set on (AMD EPYC, Debian 12): writing a file into the page cache
// runs at about 2 GB/s, to a disk's cache at about 1 GB/s; norvane-cli's text decryption
// decodes, converts and writes at about 500 MB/s of decoded bytes on the thread that also
// decrypts. More threads than a consumer needs only cost memory and waiting.
inline constexpr double kFileWriterBytesPerSecond = 2.5e9;
inline constexpr double kTextConsumerBytesPerSecond = 0.5e9;

// The decrypting threads needed to keep pace with a consumer: the smallest count whose
// combined speed, from one thread's, reaches the consumer's, from 1 to limit.
unsigned ThreadsToKeepPace(double threadBytesPerSecond, double consumerBytesPerSecond,
                           unsigned limit) noexcept;

}  // namespace norvane
