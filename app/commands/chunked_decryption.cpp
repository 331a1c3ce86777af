#include "app/commands/chunked_decryption.h"

#include <algorithm>
#include <span>

#include "app/commands/chunk_ring.h"
#include "app/commands/parallel_decryption.h"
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

// Reads, decrypts and consumes the body one chunk at a time, from the ring's chunks in turn.
void Run(ChunkRing& ring, std::size_t chunkBytes, ParallelDecryption& decryption,
         ProgressReport& progress,
         const std::function<void(std::uint8_t* data, std::size_t size)>& consume) {
  for (;;) {
    const std::span<std::uint8_t> chunk = ring.Next();
    decryption.Decrypt(chunk.data(), chunk.size());
    consume(chunk.data(), chunk.size());
    ring.Pass();
    progress.Advance(chunk.size());
    if (chunk.size() < chunkBytes) break;
  }
}

// The same from one buffer of the caller's, read here.
void RunInline(platform::FileView fd, std::span<std::uint8_t> buffer,
               ParallelDecryption& decryption, ProgressReport& progress,
               const std::function<void(std::uint8_t* data, std::size_t size)>& consume) {
  ChunkRing ring(buffer.size(), 1, {.source = CancellableReadsOf(fd, progress), .readInline = true},
                 buffer);
  Run(ring, buffer.size(), decryption, progress, consume);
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
    // The next chunk is read on the pool while this one is decrypted.
    ChunkRing ring(kRewriteChunkBytes, 2, {.source = ReadsOf(fd)});
    Run(ring, kRewriteChunkBytes, decryption, progress, consume);
  } else if (bodyBytes >= kLargeSerialBytes) {
    Inline<kLargeSerialBytes> buffer;
    RunInline(fd, buffer.Span(), decryption, progress, consume);
  } else {
    Inline<kChunkBytes> buffer;
    RunInline(fd, buffer.Span(), decryption, progress, consume);
  }
}

}  // namespace norvane
