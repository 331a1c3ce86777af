#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/age/byte_stream.h"
#include "app/age/header.h"
#include "app/age/plaintext_digest.h"
#include "app/age/scrypt_recipient.h"

namespace norvane::age {

struct ReadSettings {
  int maxWorkFactor = kDefaultMaxWorkFactor;
  // Threads that open chunks, the calling one included.
  unsigned threads = 1;
  // Read the next batch on a thread of its own while this one is opened. Only for sources
  // that never wait long (files): a thread that waits for a pipe cannot be stopped.
  bool readAhead = false;
  // Called after every batch of chunks has gone to the sink.
  std::function<void()> afterBatch;
};

enum class ReadResult { Opened, IncorrectPassphrase };

// True when bytes start like an age file: the binary header's first line or the armor's.
bool StartsLikeAge(std::span<const std::uint8_t> bytes) noexcept;

// Decrypts an age file, binary or armored, from source, and gives the plaintext to sink in
// order. The passphrase recipient is tried first (IncorrectPassphrase before anything reaches
// the sink), then the header MAC is checked, then the chunks follow in batches: each batch
// reaches the sink only once every chunk in it has been authenticated. A damaged or altered
// file raises AgeError, when the header is malformed, its MAC wrong, a chunk does not
// authenticate, the file ends before its last chunk or goes on after it; batches before the
// damage may have reached the sink by then, so a caller that must release nothing of such a
// file writes to a temporary place first.
ReadResult DecryptAge(ByteSource& source, std::string_view passphrase, ByteSink& sink,
                      const ReadSettings& settings = {});

// The same for a binary file whose file key is already known, whatever its recipients: the
// header's form and MAC, then the payload.
void DecryptAgeWithFileKey(ByteSource& source, const FileKey& fileKey, ByteSink& sink,
                           const ReadSettings& settings = {});

// Passes bytes on and takes their digest on the way: the plaintext digest of a reading.
class DigestingSink : public ByteSink {
 public:
  explicit DigestingSink(ByteSink* next = nullptr) : next_(next) {}
  void Write(const std::uint8_t* data, std::size_t size) override;
  PlaintextDigest Final() { return hash_.Final(); }

 private:
  ByteSink* next_;
  PlaintextHash hash_;
};

}  // namespace norvane::age
