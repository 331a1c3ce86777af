#include "app/commands/chunked_decryption.h"

#include <algorithm>
#include <future>

#include "app/commands/parallel_decryption.h"
#include "app/commands/posix_file.h"
#include "crypto/secret_bytes.h"

namespace norvane {

unsigned RewriteThreads(std::uint64_t bodyBytes, const ParallelTuning& tuning) noexcept {
  return bodyBytes < tuning.from ? 1 : EffectiveThreads(tuning);
}

void DecryptInChunks(int fd, TNrv_blockcipher& cipher, const std::uint8_t* keyBlock,
                     std::uint64_t bodyBytes, const ParallelTuning& tuning,
                     ProgressReport& progress,
                     const std::function<void(std::uint8_t* data, std::size_t size)>& consume) {
  const unsigned threads = RewriteThreads(bodyBytes, tuning);
  const bool overlapped = threads > 1;
  // One more byte than a small body, so that its one read shows the end.
  const std::size_t chunkBytes =
      overlapped ? kRewriteChunkBytes
                 : std::min<std::uint64_t>(kRewriteChunkBytes,
                                           (bodyBytes / kChunkBytes + 1) * kChunkBytes);
  const std::int32_t keySize = ContainerKeySize(cipher);
  ParallelDecryption decryption(
      cipher, [&](TNrv_blockcipher& extra) { extra.Init(keyBlock, keySize); },
      &TNrv_blockcipher::DecryptCBC, threads, EffectiveRangeBytes(tuning));
  SecretBytes buffers((overlapped ? 2 : 1) * chunkBytes);
  const auto chunk = [&](std::uint64_t index) {
    return buffers.Data() + (overlapped ? index % 2 : 0) * chunkBytes;
  };
  // After the buffers: a read still running ends before they go.
  std::future<std::size_t> ahead;
  std::size_t got = ReadChunk(fd, chunk(0), chunkBytes, progress);
  for (std::uint64_t index = 0;; ++index) {
    const bool last = got < chunkBytes;
    if (overlapped && !last) {
      ahead = std::async(std::launch::async,
                         [&, index] { return ReadFully(fd, chunk(index + 1), chunkBytes); });
    }
    decryption.Decrypt(chunk(index), got);
    consume(chunk(index), got);
    progress.Advance(got);
    if (last) break;
    got = overlapped ? ahead.get() : ReadChunk(fd, chunk(index + 1), chunkBytes, progress);
  }
}

}  // namespace norvane
