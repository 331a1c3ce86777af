#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/commands/parallel_tuning.h"
#include "crypto/blockcipher.h"

namespace norvane {

// The decrypting operation of a chaining mode: DecryptCBC or DecryptCFB.
using StreamOperation = void (TNrv_blockcipher::*)(const void*, void*, std::int32_t);

// The threads to decrypt with under tuning: its own count when it sets one, otherwise as many
// as it takes for the cipher to keep pace with a consumer of consumerBytesPerSecond (see
// ThreadsToKeepPace), from the speed of one thread measured on a few KiB with this very
// component, at most EffectiveThreads(tuning). The measurement puts the register back with
// Reset, so the component must be freshly keyed; it is made once per cipher and operation in
// a process.
unsigned DecryptionThreads(TNrv_blockcipher& keyed, StreamOperation operation,
                           const ParallelTuning& tuning, double consumerBytesPerSecond);

// Decrypts one CBC or 8-bit CFB stream with several threads. Neither mode's decryption needs
// earlier plaintext: the register before any point of the stream is the last block's worth of
// ciphertext before it (the IV at the start). So the stream is cut into ranges, and each range
// gets a component keyed like the primary one, brought to the right register by decrypting a
// copy of that preceding ciphertext, and then decrypts the range. The bytes are those
// of one call over the whole stream, the final piece of CBC included, since the range that
// holds the end carries the same register as the serial path would.
//
// The primary component is keyed by the caller, its register at the IV; it does the calling
// thread's share. The other components are made here, keyed with key, and wiped and released
// with this object, however it ends. Ciphers without a second component (not one of the
// built-in ones) run on the primary alone.
class ParallelDecryption {
 public:
  ParallelDecryption(TNrv_blockcipher& primary, const std::function<void(TNrv_blockcipher&)>& key,
                     StreamOperation operation, unsigned threads, std::size_t rangeBytes);
  ~ParallelDecryption();
  ParallelDecryption(const ParallelDecryption&) = delete;
  ParallelDecryption& operator=(const ParallelDecryption&) = delete;

  // Decrypts the next size bytes of the stream in place. Every piece but the last must be a
  // whole number of blocks for CBC, and at least a block long for CFB.
  void Decrypt(std::uint8_t* data, std::size_t size);

  unsigned Threads() const noexcept { return static_cast<unsigned>(extras_.components.size()) + 1; }

 private:
  void DecryptRange(TNrv_blockcipher& cipher, std::size_t index);

  TNrv_blockcipher& primary_;
  StreamOperation operation_;
  std::size_t blockBytes_;
  std::size_t rangeBytes_;
  // The extra components, one for each thread of the pool beside the calling one, wiped
  // however this object ends, a failing constructor included.
  struct Extras {
    std::vector<std::unique_ptr<TNrv_blockcipher>> components;
    ~Extras();
  } extras_;

  // The piece being decrypted, and the ciphertext block before each of its ranges, set aside
  // before any range is decrypted in place.
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::vector<std::uint8_t> leadIns_;
  std::array<std::uint8_t, 16> tail_{};  // the last ciphertext block of the pieces so far
  bool atStreamStart_ = true;
};

}  // namespace norvane
