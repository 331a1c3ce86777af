#include "app/commands/chunked_decryption.h"

#include <algorithm>
#include <span>

#include "app/commands/parallel_decryption.h"
#include "app/commands/work_pool.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"

namespace norvane {

unsigned RewriteThreads(std::uint64_t bodyBytes, const ParallelTuning& tuning) noexcept {
  return bodyBytes < tuning.from ? 1 : EffectiveThreads(tuning);
}

namespace {

// Bodies below the threaded path are read in buffers that live inline, as the file commands
// read theirs: a mapping of its own for each of many small files would cost system calls.
constexpr std::size_t kLargeSerialBytes = std::size_t{128} << 10;

template <std::size_t N>
struct Inline {
  SecretBytes::Fixed<N> bytes;
  std::span<std::uint8_t> Span() { return {bytes.Data(), N}; }
};

// Reads, decrypts and consumes the body one buffer at a time; the next buffer is read on a
// thread of the pool meanwhile when there are two.
void Run(platform::FileView fd, ParallelDecryption& decryption, std::span<std::uint8_t> first,
         std::span<std::uint8_t> second, ProgressReport& progress,
         const std::function<void(std::uint8_t* data, std::size_t size)>& consume) {
  const std::size_t chunkBytes = first.size();
  const bool overlapped = !second.empty();
  const auto chunk = [&](std::uint64_t index) {
    return (overlapped && index % 2 == 1 ? second : first).data();
  };
  std::size_t got = ReadChunk(fd, chunk(0), chunkBytes, progress);
  std::size_t aheadGot = 0;
  WorkPool::Job ahead;  // ends before the caller's buffers go
  for (std::uint64_t index = 0;; ++index) {
    const bool last = got < chunkBytes;
    if (overlapped && !last) {
      ahead = WorkPool::Shared().Start(
          [&, index] { aheadGot = platform::ReadFully(fd, chunk(index + 1), chunkBytes); });
    }
    decryption.Decrypt(chunk(index), got);
    consume(chunk(index), got);
    progress.Advance(got);
    if (last) break;
    if (overlapped) {
      ahead.Wait();
      got = aheadGot;
    } else {
      got = ReadChunk(fd, chunk(index + 1), chunkBytes, progress);
    }
  }
}

}  // namespace

void DecryptInChunks(platform::FileView fd, TNrv_blockcipher& cipher, const std::uint8_t* keyBlock,
                     std::uint64_t bodyBytes, const ParallelTuning& tuning,
                     ProgressReport& progress,
                     const std::function<void(std::uint8_t* data, std::size_t size)>& consume) {
  const unsigned threads = RewriteThreads(bodyBytes, tuning);
  const std::int32_t keySize = ContainerKeySize(cipher);
  ParallelDecryption decryption(
      cipher, [&](TNrv_blockcipher& extra) { extra.Init(keyBlock, keySize); },
      &TNrv_blockcipher::DecryptCBC, threads, EffectiveRangeBytes(tuning));
  if (threads > 1) {
    SecretBytes buffers(2 * kRewriteChunkBytes);
    Run(fd, decryption, {buffers.Data(), kRewriteChunkBytes},
        {buffers.Data() + kRewriteChunkBytes, kRewriteChunkBytes}, progress, consume);
  } else if (bodyBytes >= kLargeSerialBytes) {
    Inline<kLargeSerialBytes> buffer;
    Run(fd, decryption, buffer.Span(), {}, progress, consume);
  } else {
    Inline<kChunkBytes> buffer;
    Run(fd, decryption, buffer.Span(), {}, progress, consume);
  }
}

}  // namespace norvane
