// SHA-1 on the SHA instructions against the portable code. Once at start both paths must give
// the FIPS 180 digests; then for every input: the whole-block functions from the same chaining
// value over the same blocks, and two hash components, one on each path, fed the same message
// in pieces of the input's choosing, must agree.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "crypto/cpu_features.h"
#include "crypto/sha1.h"
#include "crypto/sha1_blocks.h"
#include "fuzz/fuzz_support.h"

namespace {

using norvane::TNrv_sha1;

std::string Hex(const std::uint8_t* digest) {
  std::string text;
  char pair[3];
  for (int i = 0; i < TNrv_sha1::kDigestBytes; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    text += pair;
  }
  return text;
}

std::string Digest(bool extensions, const std::string& message) {
  norvane::SetInstructionExtensionsAllowed(extensions);
  TNrv_sha1 hash;
  hash.Init();
  norvane::SetInstructionExtensionsAllowed(true);
  hash.UpdateString(message);
  std::uint8_t digest[TNrv_sha1::kDigestBytes];
  hash.Final(digest);
  return Hex(digest);
}

bool CheckedOnce() {
  struct Vector {
    std::string message, digest;
  };
  const Vector vectors[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
  };
  if (!norvane::cpu::ShaNiUsable()) {
    std::fprintf(stderr,
                 "sha1_paths_fuzz: this processor lacks the SHA instructions; "
                 "the comparisons are portable against portable\n");
  }
  for (const Vector& v : vectors) {
    FUZZ_CHECK(Digest(true, v.message) == v.digest);
    FUZZ_CHECK(Digest(false, v.message) == v.digest);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool checked = CheckedOnce();
  (void)checked;
  FuzzedDataProvider provider(data, size);
  const norvane::sha1::BlocksFunction fast =
      norvane::cpu::ShaNiUsable() ? &norvane::sha1::ShaNiBlocks : &norvane::sha1::PortableBlocks;

  // The block functions from a chaining value of the input's choosing.
  std::uint32_t portable[5], hardware[5];
  for (int i = 0; i < 5; ++i) portable[i] = hardware[i] = provider.ConsumeIntegral<std::uint32_t>();
  const std::size_t blocks = provider.ConsumeIntegralInRange<std::size_t>(0, 8);
  std::vector<std::uint8_t> bytes = provider.ConsumeBytes<std::uint8_t>(64 * blocks);
  bytes.resize(64 * blocks);
  norvane::sha1::PortableBlocks(portable, bytes.data(), blocks);
  fast(hardware, bytes.data(), blocks);
  FUZZ_CHECK(std::memcmp(portable, hardware, sizeof portable) == 0);

  // The components over the rest, in pieces: a length from the input, then that many bytes.
  norvane::SetInstructionExtensionsAllowed(true);
  TNrv_sha1 onFast;
  onFast.Init();
  norvane::SetInstructionExtensionsAllowed(false);
  TNrv_sha1 onPortable;
  onPortable.Init();
  norvane::SetInstructionExtensionsAllowed(true);
  FUZZ_CHECK(!onPortable.UsesShaInstructions());
  FUZZ_CHECK(onFast.UsesShaInstructions() == norvane::cpu::ShaNiUsable());
  while (provider.remaining_bytes() > 0) {
    const std::size_t length = provider.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::vector<std::uint8_t> piece = provider.ConsumeBytes<std::uint8_t>(length);
    onFast.Update(piece.data(), static_cast<std::int32_t>(piece.size()));
    onPortable.Update(piece.data(), static_cast<std::int32_t>(piece.size()));
  }
  std::uint8_t a[TNrv_sha1::kDigestBytes], b[TNrv_sha1::kDigestBytes];
  onFast.Final(a);
  onPortable.Final(b);
  FUZZ_CHECK(std::memcmp(a, b, sizeof a) == 0);
  return 0;
}
