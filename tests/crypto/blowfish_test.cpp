#include "crypto/ciphers/blowfish.h"

#include <gtest/gtest.h>

#include "crypto/ciphers/blowfish_tables.h"
#include "tests/support/cipher_vectors.h"

namespace norvane {
namespace {

using test::Bytes;
using test::Hex;
using test::ToHex;

TEST(Blowfish, PublishedVectorsBothWays) {
  TNrv_blowfish bf;
  test::ExpectEcbVectors(bf, "blowfish-vectors.txt");
}

TEST(Blowfish, InitialTablesAreDigitsOfPi) {
  EXPECT_EQ(tables::kBlowfishP[0], 0x243F6A88u);
  EXPECT_EQ(tables::kBlowfishP[1], 0x85A308D3u);
  EXPECT_EQ(tables::kBlowfishP[17], 0x8979FB1Bu);
  EXPECT_EQ(tables::kBlowfishS0[0], 0xD1310BA6u);
  EXPECT_EQ(tables::kBlowfishS1[0], 0x4B7A70E9u);
  EXPECT_EQ(tables::kBlowfishS2[0], 0xE93D5A68u);
  EXPECT_EQ(tables::kBlowfishS3[0], 0x3A39CE37u);
  EXPECT_EQ(tables::kBlowfishS3[255], 0x3AC372E6u);
}

TEST(Blowfish, ZeroKeyIvIsEncryptionOfAllOnes) {
  TNrv_blowfish bf;
  const Bytes key(8, 0);
  bf.Init(key.data(), 64);
  EXPECT_EQ(ToHex(bf.IVView().data(), 8), "01 49 33 E0 CD AF F6 E4");
  EXPECT_EQ(ToHex(bf.RegisterView().data(), 8), "01 49 33 E0 CD AF F6 E4");
}

}  // namespace
}  // namespace norvane
