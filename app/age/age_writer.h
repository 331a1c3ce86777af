#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/age/armor.h"
#include "app/age/byte_stream.h"
#include "app/age/payload.h"
#include "app/age/plaintext_digest.h"
#include "app/age/scrypt_recipient.h"
#include "app/commands/chunk_ring.h"
#include "app/commands/worker_group.h"
#include "crypto/secret_bytes.h"

namespace norvane::age {

struct WriteSettings {
  int workFactor = kDefaultWorkFactor;
  bool armor = false;
  // Threads that seal chunks, the calling one included.
  unsigned threads = 1;
  // Take the plaintext digest on the way. It runs on the calling thread alone, so it is
  // taken only when asked for.
  bool digest = false;
};

// Encrypts plaintext pushed in pieces of any size into an age file with one passphrase
// recipient. The header is written at once; chunks follow in batches, sealed on all threads.
// When asked, the digest of the plaintext is taken on the way, so that what was written can be
// checked against another reading of it. Key and plaintext buffers are wiped with this object.
class AgeWriter {
 public:
  AgeWriter(ByteSink& out, std::string_view passphrase, const WriteSettings& settings);
  ~AgeWriter();
  AgeWriter(const AgeWriter&) = delete;
  AgeWriter& operator=(const AgeWriter&) = delete;

  void Write(const std::uint8_t* data, std::size_t size);
  // Seals the last chunk (an empty one for an empty plaintext) and ends the armor.
  void Finish();
  // The digest of every byte given to Write, when settings.digest asked for it; valid after
  // Finish.
  const age::PlaintextDigest& PlaintextDigest() const noexcept { return digest_; }

 private:
  void Flush(bool last);

  std::optional<ArmorWriter> armor_;
  ByteSink& out_;
  Key payloadKey_{};
  std::size_t batchChunks_;
  SecretBytes plain_;
  std::unique_ptr<std::uint8_t[]> sealed_;
  // Sealed batches, written on the pool while the next is sealed; after the buffers and the
  // armor: it stops before they go.
  ChunkRing output_;
  std::size_t held_ = 0;
  std::uint64_t nextChunk_ = 0;
  std::optional<PlaintextHash> hash_;
  age::PlaintextDigest digest_{};
  bool finished_ = false;
  WorkerGroup workers_;
};

}  // namespace norvane::age
