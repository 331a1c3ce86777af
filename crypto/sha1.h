#pragma once

#include <array>
#include <cstdint>

#include "crypto/hash.h"
#include "crypto/sha1_blocks.h"

namespace norvane {

// SHA-1 of FIPS 180-1. Init picks the compression code for this processor (the SHA
// instructions where it has them and they are allowed, portable code otherwise); whole blocks
// are hashed straight from the caller's bytes. The portable schedule is zeroed after every
// Update (the SHA instructions keep theirs in registers), the block buffer after every block
// it held, and the whole state after every digest, so no passphrase material stays behind.
class TNrv_sha1 final : public TNrv_hash {
 public:
  static constexpr int kDigestBytes = 20;

  TNrv_sha1();
  ~TNrv_sha1() override;

  void Init() override;
  void Wipe() noexcept override;
  void Update(const void* data, std::int32_t length) override;
  void Final(void* digest) override;

  // State views for tests that prove the component is wiped.
  std::uint32_t LengthHigh() const noexcept { return lengthHigh_; }
  std::uint32_t LengthLow() const noexcept { return lengthLow_; }
  std::int32_t BufferFill() const noexcept { return fill_; }
  const std::array<std::uint32_t, 5>& ChainingValue() const noexcept { return h_; }
  const std::array<std::uint8_t, 64>& BufferView() const noexcept { return buffer_; }
  // Whether the digest under way runs on the SHA instructions.
  bool UsesShaInstructions() const noexcept { return blocks_ == &sha1::ShaNiBlocks; }

 private:
  [[noreturn]] void ThrowNotInitialized() const;
  void CompressBuffer() noexcept;

  std::uint32_t lengthHigh_ = 0;
  std::uint32_t lengthLow_ = 0;
  std::int32_t fill_ = 0;
  std::array<std::uint32_t, 5> h_{};
  std::array<std::uint8_t, 64> buffer_{};
  sha1::BlocksFunction blocks_ = &sha1::PortableBlocks;
};

}  // namespace norvane
