#include "crypto/ciphers/cast128.h"

#include <gtest/gtest.h>

#include "crypto/ciphers/cast128_tables.h"
#include "tests/support/cipher_vectors.h"

namespace norvane {
namespace {

using test::Bytes;
using test::Hex;
using test::ToHex;

TEST(Cast128, PublishedVectorsBothWays) {
  TNrv_cast128 c;
  test::ExpectEcbVectors(c, "cast128-vectors.txt");
}

// One million rounds of keying and encrypting, each result keying the next.
TEST(Cast128, FullMaintenanceTest) {
  Bytes a = Hex("0123456712345678234567893456789A"), b = a;
  TNrv_cast128 c;
  for (int i = 0; i < 1000000; ++i) {
    c.Init(b.data(), 128);
    c.EncryptECB(a.data(), a.data());
    c.EncryptECB(a.data() + 8, a.data() + 8);
    c.Init(a.data(), 128);
    c.EncryptECB(b.data(), b.data());
    c.EncryptECB(b.data() + 8, b.data() + 8);
  }
  EXPECT_EQ(ToHex(a), ToHex(Hex("EEA9D0A249FD3BA6B3436FB89D6DCA92")));
  EXPECT_EQ(ToHex(b), ToHex(Hex("B2C95EB00C31AD7180AC05B8E83D696E")));
}

TEST(Cast128, RoundCountFollowsKeyLength) {
  TNrv_cast128 c;
  const Bytes key(16, 0x3C);
  for (auto [bits, rounds] : {std::pair{8, 12}, {40, 12}, {80, 12}, {88, 16}, {128, 16}}) {
    c.Init(key.data(), bits);
    EXPECT_EQ(c.Rounds(), rounds) << bits;
  }
}

TEST(Cast128, RoundCountSurvivesWipeAndRefusedKey) {
  TNrv_cast128 c;
  const Bytes key(16, 0x3C);
  c.Init(key.data(), 80);
  c.Wipe();
  EXPECT_EQ(c.Rounds(), 12);
  c.Init(key.data(), 128);
  EXPECT_ANY_THROW(c.Init(key.data(), 136));
  EXPECT_EQ(c.Rounds(), 16);
}

TEST(Cast128, SBoxesAreThePublishedOnes) {
  EXPECT_EQ(tables::kCast128S1[0], 0x30FB40D4u);
  EXPECT_EQ(tables::kCast128S1[255], 0x5C8165BFu);
  EXPECT_EQ(tables::kCast128S2[0], 0x1F201094u);
  EXPECT_EQ(tables::kCast128S3[0], 0x8DEFC240u);
  EXPECT_EQ(tables::kCast128S4[0], 0x9DB30420u);
  EXPECT_EQ(tables::kCast128S4[255], 0x0AEF7ED2u);
  EXPECT_EQ(tables::kCast128S5[0], 0x7EC90C04u);
  EXPECT_EQ(tables::kCast128S6[0], 0xF6FA8F9Du);
  EXPECT_EQ(tables::kCast128S7[0], 0x85E04019u);
  EXPECT_EQ(tables::kCast128S8[0], 0xE216300Du);
  EXPECT_EQ(tables::kCast128S8[255], 0xEA8BF59Eu);
}

}  // namespace
}  // namespace norvane
