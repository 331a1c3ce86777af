#include "crypto/sha1_blocks.h"

// The functions here are compiled for the SHA extensions one by one, so the library stays
// runnable on any x86-64; cpu::ShaNiUsable() decides at run time whether they are called.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#define NRV_SHANI __attribute__((target("sha,ssse3,sse4.1")))

namespace norvane::sha1 {

namespace {

// Four message words big-endian, the first in the top lane, as the instructions take them.
NRV_SHANI inline __m128i LoadWords(const std::uint8_t* p, __m128i reverse) noexcept {
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// The message words of the last four groups of four rounds, a ring: group i's words come from
// groups i-4 to i-1 (sha1msg1, xor, sha1msg2). Each group's E is the A of four rounds before,
// rotated and added to its words (sha1nexte).
struct Rounds {
  __m128i abcd, previous, e;
  __m128i w[4];
};

// Groups 5F to 5F+4, which share the round function F: an immediate operand, hence a template.
template <int F>
NRV_SHANI inline void FiveGroups(Rounds& r) noexcept {
#pragma GCC unroll 5
  for (int i = 5 * F; i < 5 * F + 5; ++i) {
    if (i >= 4) {
      r.w[i & 3] = _mm_sha1msg2_epu32(
          _mm_xor_si128(_mm_sha1msg1_epu32(r.w[i & 3], r.w[(i + 1) & 3]), r.w[(i + 2) & 3]),
          r.w[(i + 3) & 3]);
    }
    if (i >= 1) r.e = _mm_sha1nexte_epu32(r.previous, r.w[i & 3]);
    r.previous = r.abcd;
    r.abcd = _mm_sha1rnds4_epu32(r.abcd, r.e, F);
  }
}

NRV_SHANI inline void Compress(__m128i& abcd, __m128i& e0, const std::uint8_t* block,
                               __m128i reverse) noexcept {
  Rounds r;
  for (int i = 0; i < 4; ++i) r.w[i] = LoadWords(block + 16 * i, reverse);
  r.abcd = abcd;
  r.previous = abcd;
  r.e = _mm_add_epi32(e0, r.w[0]);
  FiveGroups<0>(r);
  FiveGroups<1>(r);
  FiveGroups<2>(r);
  FiveGroups<3>(r);
  e0 = _mm_sha1nexte_epu32(r.previous, e0);
  abcd = _mm_add_epi32(r.abcd, abcd);
}

}  // namespace

NRV_SHANI void ShaNiBlocks(std::uint32_t* state, const std::uint8_t* blocks,
                           std::size_t count) noexcept {
  const __m128i reverse = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
  // A in the top lane down to D in the bottom one; E alone in the top lane.
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (std::size_t i = 0; i < count; ++i) Compress(abcd, e0, blocks + 64 * i, reverse);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

}  // namespace norvane::sha1

#else  // No hardware path in this build: cpu::ShaNiUsable() is false, so this never runs.

namespace norvane::sha1 {

void ShaNiBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) noexcept {
  PortableBlocks(state, blocks, count);
}

}  // namespace norvane::sha1

#endif
