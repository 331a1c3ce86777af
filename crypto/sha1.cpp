#include "crypto/sha1.h"

#include <cstring>

#include "crypto/bytes.h"
#include "crypto/cpu_features.h"
#include "crypto/exception.h"
#include "crypto/secure_fill.h"

namespace norvane {

using bytes::StoreBE32;

TNrv_sha1::TNrv_sha1() : TNrv_hash("SHA1", 160, 2) {
  Wipe();
}

TNrv_sha1::~TNrv_sha1() {
  if (initialized_) Wipe();
}

void TNrv_sha1::ThrowNotInitialized() const {
  throw Exception(ErrorCode::NotInitialized, {"SHA1"});
}

void TNrv_sha1::Wipe() noexcept {
  lengthHigh_ = 0;
  lengthLow_ = 0;
  fill_ = 0;
  SecureFillObject(buffer_, 0);
  SecureFillObject(h_, 0);
  initialized_ = false;
}

void TNrv_sha1::Init() {
  Wipe();
  h_ = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
  blocks_ = sha1::Blocks();
  initialized_ = true;
}

void TNrv_sha1::Update(const void* data, std::int32_t length) {
  if (!initialized_) ThrowNotInitialized();
  if (length <= 0) return;
  // The bit count is one 64-bit addition split over two words.
  const std::uint32_t n = static_cast<std::uint32_t>(length);
  const std::uint32_t lowBits = n << 3;
  lengthLow_ += lowBits;
  if (lengthLow_ < lowBits) ++lengthHigh_;
  lengthHigh_ += n >> 29;

  auto* src = static_cast<const std::uint8_t*>(data);
  std::size_t left = n;
  if (fill_ > 0) {
    const std::size_t room = 64 - static_cast<std::size_t>(fill_);
    if (left < room) {
      std::memcpy(buffer_.data() + fill_, src, left);
      fill_ += static_cast<std::int32_t>(left);
      return;
    }
    std::memcpy(buffer_.data() + fill_, src, room);
    src += room;
    left -= room;
    CompressBuffer();
  }
  // Whole blocks straight from the input; the rest waits in the buffer.
  if (const std::size_t whole = left / 64; whole > 0) {
    blocks_(h_.data(), src, whole);
    src += 64 * whole;
    left -= 64 * whole;
  }
  std::memcpy(buffer_.data(), src, left);
  fill_ = static_cast<std::int32_t>(left);
}

void TNrv_sha1::Final(void* digest) {
  if (!initialized_) ThrowNotInitialized();
  buffer_[static_cast<std::size_t>(fill_)] = 0x80;
  if (fill_ >= 56) CompressBuffer();
  StoreBE32(buffer_.data() + 56, lengthHigh_);
  StoreBE32(buffer_.data() + 60, lengthLow_);
  CompressBuffer();
  auto* out = static_cast<std::uint8_t*>(digest);
  for (int i = 0; i < 5; ++i) StoreBE32(out + 4 * i, h_[static_cast<std::size_t>(i)]);
  Wipe();
}

void TNrv_sha1::CompressBuffer() noexcept {
  blocks_(h_.data(), buffer_.data(), 1);
  fill_ = 0;
  SecureFillObject(buffer_, 0);
}

namespace sha1 {

BlocksFunction Blocks() noexcept {
  return cpu::ShaNiUsable() ? &ShaNiBlocks : &PortableBlocks;
}

}  // namespace sha1

}  // namespace norvane
