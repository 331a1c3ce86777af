#include "app/age/age_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/age/age_errors.h"
#include "app/age/armor.h"
#include "app/age/header.h"
#include "app/age/payload.h"
#include "app/commands/chunk_ring.h"
#include "app/commands/parallel_tuning.h"
#include "app/commands/worker_group.h"
#include "crypto/secret_bytes.h"
#include "crypto/secure_fill.h"

namespace norvane::age {

namespace {

constexpr std::string_view kBinaryStart = "age-encryption.org/";

class PayloadReader {
 public:
  PayloadReader(LineReader& input, const Key& key, const ReadSettings& settings)
      : input_(input),
        key_(key),
        settings_(settings),
        batchChunks_(std::max(1u, settings.threads) * kRangesPerThread),
        sealedChunks_(settings.readAhead ? 2 : 1),
        sealed_(new std::uint8_t[sealedChunks_ * (BatchBytes() + 1)]),
        workers_(std::max(1u, settings.threads)) {}

  // Batches are opened from the chunks of one ring into those of another: each is written
  // while the next is read and opened. With read-ahead the next sealed batch is read on the
  // pool meanwhile, otherwise here.
  void Run(ByteSink& sink) {
    const std::size_t batchBytes = BatchBytes();
    ChunkRing sealed(
        batchBytes + 1, sealedChunks_,
        {.source = [this](std::uint8_t* data, std::size_t size) { return ReadBatch(data, size); },
         .readInline = !settings_.readAhead},
        {sealed_.get(), sealedChunks_ * (batchBytes + 1)});
    ChunkRing plain(
        batchChunks_ * kChunkBytes, 2,
        {.sink = [&sink](const std::uint8_t* data, std::size_t size) { sink.Write(data, size); }});
    try {
      for (;;) {
        const std::span<std::uint8_t> batch = sealed.Next();
        const bool atEnd = batch.size() <= batchBytes;
        sealedBatch_ = batch.data();
        plainBatch_ = plain.Next().data();
        plain.Pass(OpenBatch(std::min(batch.size(), batchBytes), atEnd));
        sealed.Pass();
        if (settings_.afterBatch) settings_.afterBatch();
        if (atEnd) break;
      }
    } catch (...) {
      // Whatever ends the reading, every batch that was authenticated reaches the sink.
      plain.DrainQuietly();
      throw;
    }
    plain.Drain();
  }

 private:
  std::size_t BatchBytes() const noexcept { return batchChunks_ * kSealedChunkBytes; }

  // Reads one batch into a chunk of the sealed ring, one byte longer than a batch: a whole
  // batch ends the file only when nothing follows it, and the byte after it tells. That byte
  // also starts the next batch, so it is carried to the next chunk's start. The batch is the
  // last when less than the whole chunk was read.
  std::size_t ReadBatch(std::uint8_t* buffer, std::size_t size) {
    std::size_t got = 0;
    if (carried_) buffer[got++] = next_;
    got += input_.Read(buffer + got, size - got);
    carried_ = got == size;
    if (carried_) next_ = buffer[size - 1];
    return got;
  }

  // Opens the got bytes of one batch into plainBatch_ and returns the plaintext's size.
  std::size_t OpenBatch(std::size_t got, bool atEnd) {
    if (got == 0) throw AgeError(ErrorCode::AgeEndsBeforeFirstChunk);
    const std::size_t chunks = (got + kSealedChunkBytes - 1) / kSealedChunkBytes;
    const std::size_t lastSize = got - (chunks - 1) * kSealedChunkBytes;
    if (atEnd && lastSize == kTagBytes && (first_ != 0 || chunks != 1)) {
      throw AgeError(ErrorCode::AgeLastChunkEmpty);
    }
    // A piece too short to be a chunk is judged after the chunks before it, since one of
    // those may be the real last chunk with bytes after it.
    const std::size_t whole = lastSize < kTagBytes ? chunks - 1 : chunks;
    std::atomic<std::size_t> failed = whole;
    workers_.Run(whole, [&](std::size_t i) {
      const std::size_t size = i + 1 == chunks ? lastSize : kSealedChunkBytes;
      const bool last = atEnd && i + 1 == chunks;
      if (!Open(key_, ChunkNonce(first_ + i, last), {sealedBatch_ + i * kSealedChunkBytes, size},
                plainBatch_ + i * kChunkBytes)) {
        for (std::size_t seen = failed.load();
             i < seen && !failed.compare_exchange_weak(seen, i);) {
        }
      }
    });
    if (failed != whole) Fail(failed, chunks, lastSize, atEnd);
    if (whole != chunks) throw AgeError(ErrorCode::AgeEndsInsideChunk);
    first_ += chunks;
    return got - chunks * kTagBytes;
  }

  // Names what is wrong with the first chunk that did not open: one that opens with the other
  // last-chunk flag shows a file cut short after it, or going on after its real end.
  [[noreturn]] void Fail(std::size_t index, std::size_t chunks, std::size_t lastSize, bool atEnd) {
    const bool wasLast = atEnd && index + 1 == chunks;
    const std::size_t size = index + 1 == chunks ? lastSize : kSealedChunkBytes;
    std::uint8_t* scratch = plainBatch_ + index * kChunkBytes;
    if (Open(key_, ChunkNonce(first_ + index, !wasLast),
             {sealedBatch_ + index * kSealedChunkBytes, size}, scratch)) {
      SecureFill(scratch, size - kTagBytes, 0);
      throw AgeError(wasLast ? ErrorCode::AgeEndsBeforeLastChunk
                             : ErrorCode::AgeDataAfterLastChunk);
    }
    throw AgeError(ErrorCode::AgeChunkNotAuthentic, {std::to_string(first_ + index + 1)});
  }

  LineReader& input_;
  const Key& key_;
  const ReadSettings& settings_;
  std::size_t batchChunks_;
  std::size_t sealedChunks_;
  std::unique_ptr<std::uint8_t[]> sealed_;
  bool carried_ = false;  // the byte after the last batch read, in next_, starts the next one
  std::uint8_t next_ = 0;
  std::uint8_t* plainBatch_ = nullptr;   // the chunk the batch opens into
  std::uint8_t* sealedBatch_ = nullptr;  // and the one it opens from
  std::uint64_t first_ = 0;              // index of the batch's first chunk
  WorkerGroup workers_;
};

// The MAC, then the payload, once the file key is known.
void OpenPayload(LineReader& input, const Header& header, const FileKey& fileKey, ByteSink& sink,
                 const ReadSettings& settings) {
  if (!EqualConstantTime(HeaderMac(fileKey, header.macInput), header.mac)) {
    throw AgeError(ErrorCode::AgeHeaderMacMismatch);
  }
  std::uint8_t nonce[kPayloadNonceBytes];
  if (input.Read(nonce, sizeof nonce) != sizeof nonce) {
    throw AgeError(ErrorCode::AgeEndsBeforePayload);
  }
  Key key = PayloadKey(fileKey, nonce);
  const WipeWhenDone wipeKey(key);
  PayloadReader(input, key, settings).Run(sink);
}

ReadResult DecryptBinary(ByteSource& source, std::string_view passphrase, ByteSink& sink,
                         const ReadSettings& settings) {
  LineReader input(source);
  const Header header = ReadHeader(input);
  std::optional<FileKey> fileKey =
      UnwrapWithPassphrase(header.stanzas, passphrase, settings.maxWorkFactor);
  if (!fileKey) return ReadResult::IncorrectPassphrase;
  const WipeWhenDone wipeFileKey(*fileKey);
  OpenPayload(input, header, *fileKey, sink, settings);
  return ReadResult::Opened;
}

}  // namespace

bool StartsLikeAge(std::span<const std::uint8_t> bytes) noexcept {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return text.starts_with(kBinaryStart) || StartsLikeArmor(bytes);
}

ReadResult DecryptAge(ByteSource& source, std::string_view passphrase, ByteSink& sink,
                      const ReadSettings& settings) {
  // The first bytes tell the forms apart. An armor, whole or damaged, goes to the armor
  // reader, which names what is wrong with it; so does anything that starts with white space
  // or '-'. The rest is left to the header reader, which names it.
  PeekingReader peeking(source);
  const std::span<const std::uint8_t> first = peeking.Peek(kArmorDetectBytes);
  const std::string_view text(reinterpret_cast<const char*>(first.data()), first.size());
  const bool armored = !text.starts_with(kBinaryStart) &&
                       (StartsLikeArmor(first) ||
                        (!text.empty() && (text[0] == '-' || text[0] == ' ' || text[0] == '\t' ||
                                           text[0] == '\r' || text[0] == '\n')));
  if (!armored) return DecryptBinary(peeking, passphrase, sink, settings);
  ArmorReader armor(peeking);
  return DecryptBinary(armor, passphrase, sink, settings);
}

void DecryptAgeWithFileKey(ByteSource& source, const FileKey& fileKey, ByteSink& sink,
                           const ReadSettings& settings) {
  LineReader input(source);
  OpenPayload(input, ReadHeader(input), fileKey, sink, settings);
}

void DigestingSink::Write(const std::uint8_t* data, std::size_t size) {
  hash_.Update(data, size);
  if (next_) next_->Write(data, size);
}

}  // namespace norvane::age
