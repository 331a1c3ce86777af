#include "crypto/ciphers/gost.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <random>

#include "crypto/ciphers/gost_tables.h"
#include "tests/crypto/gost_r3411_hash.h"
#include "tests/support/cipher_vectors.h"
#include "tests/support/key_material.h"

namespace norvane {
namespace {

using test::Bytes;
using test::Hex;
using test::ToHex;

TEST(Gost, RoundTablesCheckValues) {
  EXPECT_EQ(tables::kGostRound[0][0], 0x00072000u);
  EXPECT_EQ(tables::kGostRound[1][0], 0x03A80000u);
  EXPECT_EQ(tables::kGostRound[2][0], 0x30000002u);
  EXPECT_EQ(tables::kGostRound[3][0], 0x000000E8u);
  EXPECT_EQ(tables::kGostRound[3][255], 0x00000660u);
}

// The round function as the standard defines it: each 4-bit group through its own S-box, the
// lowest group through the first, then a rotation left by 11 bits.
std::uint32_t RoundFunctionFromSBoxes(std::uint32_t x) {
  std::uint32_t y = 0;
  for (int group = 0; group < 8; ++group) {
    y |= static_cast<std::uint32_t>(tables::kGostSBox[group][(x >> (4 * group)) & 15])
         << (4 * group);
  }
  return std::rotl(y, 11);
}

TEST(Gost, RoundFunctionMatchesSBoxDefinition) {
  EXPECT_EQ(tables::GostRoundFunction(0), std::rotl(0x1D4675E4u, 11));  // S8[0] .. S1[0]
  EXPECT_EQ(tables::GostRoundFunction(0xFFFFFFFF), RoundFunctionFromSBoxes(0xFFFFFFFF));
  std::mt19937 gen(28147);
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t x = gen();
    ASSERT_EQ(tables::GostRoundFunction(x), RoundFunctionFromSBoxes(x)) << std::hex << x;
  }
}

TEST(Gost, KeyWordsAreLittleEndianAndZeroCompleted) {
  Bytes key(32);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i + 1);
  const struct {
    std::int32_t keyBytes;
    std::array<std::uint32_t, 8> words;
  } cases[] = {
      {32,
       {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D, 0x14131211, 0x18171615, 0x1C1B1A19,
        0x201F1E1D}},
      {20, {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D, 0x14131211, 0, 0, 0}},
      {7, {0x04030201, 0x00070605, 0, 0, 0, 0, 0, 0}},
      {1, {0x00000001, 0, 0, 0, 0, 0, 0, 0}},
  };
  TNrv_gost gost;
  for (const auto& c : cases) {
    gost.Init(key.data(), c.keyBytes * 8);
    EXPECT_EQ(test::KeyMaterialWords<8>(gost), c.words) << c.keyBytes << " key bytes";
  }
}

TEST(Gost, PublishedVectorsBothWays) {
  TNrv_gost gost;
  test::ExpectEcbVectors(gost, "gost-vectors.txt");
}

TEST(Gost, DrivesHashToItsPublishedTestDigests) {
  TNrv_gost gost;
  test::GostR3411Hash hash(gost);
  const struct {
    const char* message;
    const char* digest;
  } cases[] = {
      {"", "CE85B99CC46752FFFEE35CAB9A7B0278ABB4C2D2055CFF685AF4912C49490F8D"},
      {"abc", "F3134348C44FB1B2A277729E2285EBB5CB5E0F29C975BC753B70497C06A4D51D"},
  };
  for (const auto& c : cases) {
    const auto digest = hash.Digest(c.message);
    EXPECT_EQ(ToHex(digest.data(), digest.size()), ToHex(Hex(c.digest))) << '"' << c.message << '"';
  }
}

TEST(Gost, DecryptInvertsEncryptForEveryKeyLength) {
  TNrv_gost gost;
  test::ExpectDecryptInvertsEncrypt(gost, 8);
}

}  // namespace
}  // namespace norvane
