#include "crypto/sha1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "crypto/ciphers/blowfish.h"
#include "crypto/cpu_features.h"
#include "crypto/exception.h"
#include "crypto/sha1_blocks.h"
#include "tests/crypto/extensions_allowed.h"
#include "tests/support/expect_error.h"
#include "tests/support/vectors.h"

namespace norvane {
namespace {

using test::ToHex;

std::string Digest(TNrv_sha1& h) {
  std::uint8_t d[20];
  h.Final(d);
  return ToHex(d, 20);
}

std::string DigestInPieces(const std::string& message, std::size_t piece) {
  TNrv_sha1 h;
  h.Init();
  for (std::size_t pos = 0; pos < message.size(); pos += piece) {
    h.UpdateString(std::string_view(message).substr(pos, piece));
  }
  return Digest(h);
}

// Both compression paths: the SHA instructions where the processor has them, then the portable
// code. A path this processor cannot run is reported, not silently passed.
const bool kPaths[] = {true, false};

std::string PathName(bool extensions) {
  return extensions ? "extensions allowed" : "portable";
}

// Bytes that differ from their neighbours, so a piece taken from the wrong offset shows.
std::string Counting(std::size_t n) {
  std::string message(n, '\0');
  for (std::size_t i = 0; i < n; ++i) message[i] = static_cast<char>(i % 251);
  return message;
}

struct Fips180Case {
  std::string message;
  std::string digest;
};

TEST(Sha1, KnownDigestsWholeAndInPieces) {
  const Fips180Case cases[] = {
      {"abc", "A9 99 3E 36 47 06 81 6A BA 3E 25 71 78 50 C2 6C 9C D0 D8 9D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84 98 3E 44 1C 3B D2 6E BA AE 4A A1 F9 51 29 E5 E5 46 70 F1"},
      {std::string(1000000, 'a'), "34 AA 97 3C D4 C4 DA A4 F6 1E EB 2B DB AD 27 31 65 34 01 6F"},
      {"", "DA 39 A3 EE 5E 6B 4B 0D 32 55 BF EF 95 60 18 90 AF D8 07 09"},
      // Not from FIPS 180: bytes i % 251, digest from coreutils sha1sum.
      {Counting(1000), "C9 C9 60 A0 B9 25 47 4F AB 83 94 2C C2 7D 50 4F C2 4A C3 7B"},
  };
  for (bool extensions : kPaths) {
    test::ExtensionsAllowed allowed(extensions);
    for (const auto& c : cases) {
      for (std::size_t piece :
           {std::size_t{1000000}, std::size_t{1}, std::size_t{3}, std::size_t{63}, std::size_t{64},
            std::size_t{65}, std::size_t{4097}}) {
        if (c.message.size() > 1000 && piece < 63)
          continue;  // the long message once per block size
        EXPECT_EQ(DigestInPieces(c.message, piece), c.digest)
            << PathName(extensions) << " " << c.message.size() << "/" << piece;
      }
    }
  }
}

TEST(Sha1, PaddingBoundaryLengths) {
  // Digests of n bytes of 'a' from an independent SHA-1 (coreutils sha1sum).
  const std::pair<std::size_t, const char*> cases[] = {
      {55, "C1 C8 BB DC 22 79 6E 28 C0 E1 51 63 D2 08 99 B6 56 21 D6 5A"},
      {56, "C2 DB 33 0F 60 83 85 4C 99 D4 B5 BF B6 E8 F2 9F 20 1B E6 99"},
      {63, "03 F0 9F 5B 15 8A 7A 8C DA D9 20 BD DC 29 B8 1C 18 A5 51 F5"},
      {64, "00 98 BA 82 4B 5C 16 42 7B D7 A1 12 2A 5A 44 2A 25 EC 64 4D"},
      {65, "11 65 53 26 C7 08 D7 03 19 BE 26 10 E8 A5 7D 9A 5B 95 9D 3B"},
  };
  for (bool extensions : kPaths) {
    test::ExtensionsAllowed allowed(extensions);
    for (const auto& [n, digest] : cases) {
      EXPECT_EQ(DigestInPieces(std::string(n, 'a'), n), digest) << PathName(extensions) << n;
      EXPECT_EQ(DigestInPieces(std::string(n, 'a'), 7), digest) << PathName(extensions) << n;
    }
  }
}

TEST(Sha1, InitChoosesTheShaInstructionsOnlyWhereAllowedAndPresent) {
  TNrv_sha1 h;
  for (bool extensions : kPaths) {
    test::ExtensionsAllowed allowed(extensions);
    h.Init();
    EXPECT_EQ(h.UsesShaInstructions(), extensions && cpu::ShaNiUsable());
  }
}

TEST(Sha1, ShaInstructionsAgreeWithPortableCodeOnRandomBlocks) {
  if (!cpu::ShaNiUsable()) GTEST_SKIP() << "this processor has no SHA instructions";
  // Runs of 1 to 40 blocks of random bytes from random chaining values: every word of the
  // schedule and every round function is reached with values no fixed vector has.
  std::mt19937 random(1801);
  std::vector<std::uint8_t> data(64 * 40);
  for (int trial = 0; trial < 200; ++trial) {
    for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
    std::uint32_t portable[5], hardware[5];
    for (int i = 0; i < 5; ++i) portable[i] = hardware[i] = static_cast<std::uint32_t>(random());
    const std::size_t blocks = 1 + random() % 40;
    sha1::PortableBlocks(portable, data.data(), blocks);
    sha1::ShaNiBlocks(hardware, data.data(), blocks);
    ASSERT_TRUE(std::equal(portable, portable + 5, hardware)) << trial << ": " << blocks;
  }
}

TEST(Sha1, NotInitializedBeforeInitAndAfterFinal) {
  TNrv_sha1 h;
  std::uint8_t d[20];
  EXPECT_THROW_MESSAGE(h.Update("x", 0), Exception, "SHA1: Not initialized");
  EXPECT_THROW_MESSAGE(h.Final(d), Exception, "SHA1: Not initialized");
  h.Init();
  h.Update("x", 0);  // length 0 changes nothing
  EXPECT_EQ(Digest(h), "DA 39 A3 EE 5E 6B 4B 0D 32 55 BF EF 95 60 18 90 AF D8 07 09");
  EXPECT_THROW_MESSAGE(h.Final(d), Exception, "SHA1: Not initialized");
}

TEST(Sha1, FinalWritesTwentyBytesAndZeroesState) {
  TNrv_sha1 h;
  h.Init();
  h.UpdateString("abc");
  std::uint8_t block[32];
  std::fill(std::begin(block), std::end(block), 0xFF);
  h.Final(block);
  EXPECT_TRUE(std::all_of(block + 20, block + 32, [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_FALSE(h.Initialized());
  EXPECT_EQ(h.LengthHigh(), 0u);
  EXPECT_EQ(h.LengthLow(), 0u);
  EXPECT_EQ(h.BufferFill(), 0);
  EXPECT_TRUE(std::all_of(h.ChainingValue().begin(), h.ChainingValue().end(),
                          [](std::uint32_t w) { return w == 0; }));
  EXPECT_TRUE(std::all_of(h.BufferView().begin(), h.BufferView().end(),
                          [](std::uint8_t b) { return b == 0; }));
}

TEST(Sha1, InitInTheMiddleRestarts) {
  TNrv_sha1 h;
  h.Init();
  h.UpdateString("something discarded");
  h.Init();
  h.UpdateString("abc");
  EXPECT_EQ(Digest(h), "A9 99 3E 36 47 06 81 6A BA 3E 25 71 78 50 C2 6C 9C D0 D8 9D");
}

TEST(Sha1, BitCounterCarriesIntoHighWord) {
  // 2^29 + 64 bytes: the bit count needs 33 bits.
  const std::string chunk(1 << 20, 'a');
  TNrv_sha1 h;
  h.Init();
  for (int i = 0; i < 512; ++i) h.UpdateString(chunk);
  h.UpdateString(std::string(64, 'a'));
  EXPECT_EQ(h.LengthHigh(), 1u);
  EXPECT_EQ(h.LengthLow(), 512u);
  // Independent digest (sha1sum of 536870976 'a' bytes).
  EXPECT_EQ(Digest(h), "40 AB 56 FF C2 5E 21 C9 13 48 B1 41 C0 08 D8 71 0E FA 17 1C");
}

TEST(InitFromPassphrase, EmptyPassphraseKeysWithDigestOfEmptyMessage) {
  TNrv_blowfish a, b;
  a.InitFromPassphrase("");
  const auto key = test::Hex("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
  b.Init(key.data(), 160);  // Blowfish takes all 160 bits
  EXPECT_TRUE(std::equal(a.IVView().begin(), a.IVView().end(), b.IVView().begin()));
  EXPECT_TRUE(std::equal(a.KeyMaterialView().begin(), a.KeyMaterialView().end(),
                         b.KeyMaterialView().begin()));
}

}  // namespace
}  // namespace norvane
