#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "app/commands/container_stream.h"
#include "app/commands/parallel_tuning.h"
#include "crypto/blockcipher.h"
#include "platform/file.h"

namespace norvane {

// The bytes of a container body in the chunks that a rewrite works on: large enough that the
// pieces of one spread over all threads, a whole number of PieceDigests pieces.
inline constexpr std::size_t kRewriteChunkBytes = std::size_t{4} << 20;

// Decrypts the container body on fd, from where it stands to its end, with cipher keyed from
// keyBlock (its register at the IV), and gives each chunk of plaintext to consume in order,
// to read (or change) until it returns. Bodies of tuning.from bytes or more are decrypted on
// the tuning's threads while the next chunk is read on another; smaller ones on the calling
// thread alone, in a buffer of their size. The bytes are those of one DecryptCBC over the whole
// body. bodyBytes is the body's size when known (0 otherwise). Advances progress by each
// chunk; read failures raise InOutError. The chunks are wiped before they are released.
void DecryptInChunks(platform::FileView fd, TNrv_blockcipher& cipher, const std::uint8_t* keyBlock,
                     std::uint64_t bodyBytes, const ParallelTuning& tuning,
                     ProgressReport& progress,
                     const std::function<void(std::uint8_t* data, std::size_t size)>& consume);

// The threads a rewrite of a body of bodyBytes takes under tuning: 1 below tuning.from.
unsigned RewriteThreads(std::uint64_t bodyBytes, const ParallelTuning& tuning) noexcept;

}  // namespace norvane
