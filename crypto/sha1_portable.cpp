#include "crypto/bytes.h"
#include "crypto/secure_fill.h"
#include "crypto/sha1_blocks.h"

namespace norvane::sha1 {

using bytes::LoadBE32;
using bytes::RotateLeft;

namespace {

// The schedule is kept as the last 16 words only, each computed just before the round that
// uses it. A whole 80-word schedule built in a loop of its own gets vectorised into loads that
// overlap the stores just made (a store-forwarding stall on every word), which halves the
// speed; the rolling form stays in registers and the rounds hide its latency.
inline void Compress(std::uint32_t* state, const std::uint8_t* block, std::uint32_t* w) noexcept {
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
#pragma GCC unroll 80
  for (int t = 0; t < 80; ++t) {
    std::uint32_t wt;
    if (t < 16) {
      wt = LoadBE32(block + 4 * t);
    } else {
      wt = RotateLeft(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
    }
    w[t & 15] = wt;
    std::uint32_t f, k;
    if (t < 20) {
      f = d ^ (b & (c ^ d));  // (b & c) | (~b & d)
      k = 0x5A827999u;
    } else if (t < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1u;
    } else if (t < 60) {
      f = (b & c) | (d & (b | c));  // the majority of b, c and d
      k = 0x8F1BBCDCu;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6u;
    }
    const std::uint32_t temp = RotateLeft(a, 5) + f + e + k + wt;
    e = d;
    d = c;
    c = RotateLeft(b, 30);
    b = a;
    a = temp;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void PortableBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) noexcept {
  std::uint32_t w[16];
  for (std::size_t i = 0; i < count; ++i) Compress(state, blocks + 64 * i, w);
  // The schedule is the message itself, which may be a passphrase.
  SecureFillObject(w, 0);
}

}  // namespace norvane::sha1
