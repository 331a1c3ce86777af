#include "crypto/ciphers/misty1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "crypto/ciphers/misty1_tables.h"
#include "tests/support/cipher_vectors.h"
#include "tests/support/key_material.h"
#include "tests/support/vectors.h"

namespace norvane {
namespace {

using test::Bytes;
using test::Hex;
using test::ToHex;

const Bytes kRfcKey = Hex("00112233445566778899AABBCCDDEEFF");

TEST(Misty1, KeyWordsAndExtendedKeyOfThePublishedKey) {
  TNrv_misty1 misty;
  misty.Init(kRfcKey.data(), 128);
  const std::array<std::uint32_t, 16> expected = {0x0011, 0x2233, 0x4455, 0x6677, 0x8899, 0xAABB,
                                                  0xCCDD, 0xEEFF, 0xCF51, 0x8E7F, 0x5E29, 0x673A,
                                                  0xCDBC, 0x07D6, 0xBF35, 0x5E11};
  const auto words = test::KeyMaterialWords<32>(misty);  // K, K', then K' split for FI
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), words.begin()));
}

TEST(Misty1, LittleEndianHalvesVectorsBothWays) {
  TNrv_misty1 misty;
  test::ExpectEcbVectors(misty, "misty1-vectors.txt");
}

Bytes ReverseEachHalf(Bytes block) {
  std::reverse(block.begin(), block.begin() + 4);
  std::reverse(block.begin() + 4, block.end());
  return block;
}

// With each 4-byte half reversed on the way in and out, the component computes exactly the
// published big-endian cipher.
TEST(Misty1, PublishedVectorsWithHalvesReversed) {
  TNrv_misty1 misty;
  misty.Init(kRfcKey.data(), 128);
  const struct {
    const char* plain;
    const char* cipher;
  } rfc[] = {{"0123456789ABCDEF", "8B1DA5F56AB3D07C"}, {"FEDCBA9876543210", "04B68240B13BE95D"}};
  for (const auto& v : rfc) {
    const Bytes in = ReverseEachHalf(Hex(v.plain));
    Bytes out(8);
    misty.EncryptECB(in.data(), out.data());
    EXPECT_EQ(ToHex(ReverseEachHalf(out)), ToHex(Hex(v.cipher))) << v.plain;
  }
}

TEST(Misty1, IvOfThePublishedKeyIsEncryptionOfAllOnes) {
  TNrv_misty1 misty;
  misty.Init(kRfcKey.data(), 128);
  EXPECT_EQ(ToHex(misty.IVView().data(), 8), "34 D9 B4 FD 5D E7 B9 37");
}

TEST(Misty1, DecryptInvertsEncryptForEveryKeyLength) {
  TNrv_misty1 misty;
  test::ExpectDecryptInvertsEncrypt(misty, 11);
}

TEST(Misty1, SubstitutionTablesEqualThePublishedOnesEntryForEntry) {
  // The published vectors run through only some entries; a wrong one elsewhere would pass them.
  const auto tables = test::ReadConstantTables(test::TestDataPath("misty1-sboxes.txt"));
  ASSERT_EQ(tables.at("S7").size(), std::size(tables::kMisty1S7));
  ASSERT_EQ(tables.at("S9").size(), std::size(tables::kMisty1S9));
  for (std::size_t i = 0; i < std::size(tables::kMisty1S7); ++i) {
    EXPECT_EQ(tables::kMisty1S7[i], tables.at("S7")[i]) << "S7 entry " << i;
  }
  for (std::size_t i = 0; i < std::size(tables::kMisty1S9); ++i) {
    EXPECT_EQ(tables::kMisty1S9[i], tables.at("S9")[i]) << "S9 entry " << i;
  }
}

}  // namespace
}  // namespace norvane
