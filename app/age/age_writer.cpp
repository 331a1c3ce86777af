#include "app/age/age_writer.h"

#include <algorithm>
#include <cstring>

#include "app/age/age_errors.h"
#include "app/commands/parallel_tuning.h"
#include "crypto/secret_bytes.h"
#include "crypto/secure_fill.h"

namespace norvane::age {

AgeWriter::AgeWriter(ByteSink& out, std::string_view passphrase, const WriteSettings& settings)
    : out_(settings.armor ? armor_.emplace(out) : out),
      batchChunks_(std::max(1u, settings.threads) * kRangesPerThread),
      plain_(batchChunks_ * kChunkBytes),
      sealed_(new std::uint8_t[2 * batchChunks_ * kSealedChunkBytes]),
      output_(batchChunks_ * kSealedChunkBytes, 2,
              {.sink = [&out = out_](const std::uint8_t* data,
                                     std::size_t size) { out.Write(data, size); }},
              {sealed_.get(), 2 * batchChunks_ * kSealedChunkBytes}),
      workers_(std::max(1u, settings.threads)) {
  std::string header;
  {
    FileKey fileKey;
    const WipeWhenDone wipeFileKey(fileKey);
    RandomBytes(fileKey);
    header = HeaderWithoutMac({WrapWithPassphrase(fileKey, passphrase, settings.workFactor)});
    header += MacLineEnd(HeaderMac(fileKey, header));
    std::uint8_t nonce[kPayloadNonceBytes];
    RandomBytes(nonce);
    payloadKey_ = PayloadKey(fileKey, nonce);
    header.append(reinterpret_cast<const char*>(nonce), sizeof nonce);
  }
  if (settings.digest) hash_.emplace();
  out_.Write(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
}

AgeWriter::~AgeWriter() {
  // A writer given up on (a failed read, a cancel) still writes the batches it sealed.
  if (!finished_) output_.DrainQuietly();
  SecureFillObject(payloadKey_, 0);
}

void AgeWriter::Write(const std::uint8_t* data, std::size_t size) {
  if (hash_) hash_->Update(data, size);
  const std::size_t capacity = batchChunks_ * kChunkBytes;
  while (size != 0) {
    // A full batch is sealed only once more plaintext shows that it does not hold the last
    // chunk.
    if (held_ == capacity) Flush(false);
    const std::size_t take = std::min(size, capacity - held_);
    std::memcpy(plain_.Data() + held_, data, take);
    held_ += take;
    data += take;
    size -= take;
  }
}

void AgeWriter::Finish() {
  if (finished_) return;
  Flush(true);
  output_.Drain();
  if (armor_) armor_->Finish();
  if (hash_) digest_ = hash_->Final();
  finished_ = true;
}

void AgeWriter::Flush(bool last) {
  // An empty plaintext still has its one, empty, last chunk.
  const std::size_t chunks = std::max<std::size_t>(1, (held_ + kChunkBytes - 1) / kChunkBytes);
  const std::uint64_t first = nextChunk_;
  // Batches are sealed into the ring's two chunks in turn: one is written while the next is
  // sealed.
  std::uint8_t* sealed = output_.Next().data();
  workers_.Run(chunks, [&](std::size_t i) {
    const std::size_t size = std::min(kChunkBytes, held_ - i * kChunkBytes);
    Seal(payloadKey_, ChunkNonce(first + i, last && i == chunks - 1),
         {plain_.Data() + i * kChunkBytes, size}, sealed + i * kSealedChunkBytes);
  });
  output_.Pass(held_ + chunks * kTagBytes);
  nextChunk_ += chunks;
  held_ = 0;
}

}  // namespace norvane::age
