#include "crypto/ciphers/idea.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/cipher_vectors.h"

namespace norvane {
namespace {

using test::Bytes;
using test::Hex;
using test::ToHex;

std::string Words(std::span<const std::uint16_t> words) {
  Bytes bytes;
  for (std::uint16_t w : words) {
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    bytes.push_back(static_cast<std::uint8_t>(w));
  }
  return ToHex(bytes);
}

// Multiplication modulo 65537 the slow way, with 0 read and written as 65536.
std::uint16_t ReferenceMul(std::uint16_t a, std::uint16_t b) {
  const std::uint64_t x = a == 0 ? 65536 : a, y = b == 0 ? 65536 : b;
  return static_cast<std::uint16_t>(x * y % 65537);  // 65536 becomes 0
}

const Bytes kKey = Hex("00010002000300040005000600070008");

TEST(Idea, PublishedVectorsBothWays) {
  TNrv_idea idea;
  test::ExpectEcbVectors(idea, "idea-vectors.txt");
}

TEST(Idea, ScheduleOfThePublishedKey) {
  TNrv_idea idea;
  idea.Init(kKey.data(), 128);
  const auto z = idea.EncryptionSubkeys();
  const auto dk = idea.DecryptionSubkeys();
  EXPECT_EQ(Words(z.subspan(0, 8)), ToHex(kKey));
  EXPECT_EQ(Words(z.subspan(8, 8)), ToHex(Hex("0400 0600 0800 0A00 0C00 0E00 1000 0200")));
  EXPECT_EQ(Words(z.subspan(48, 4)), ToHex(Hex("0080 00C0 0100 0140")));
  EXPECT_EQ(Words(dk.subspan(0, 6)), ToHex(Hex("FE01 FF40 FF00 659A C000 E001")));
}

TEST(Idea, IvIsEncryptionOfAllOnes) {
  TNrv_idea idea;
  idea.Init(kKey.data(), 128);
  EXPECT_EQ(ToHex(idea.IVView().data(), 8), "6C FF 9C 39 2E 1F 96 17");
}

TEST(Idea, MulAndInvCheckValues) {
  struct Case {
    std::uint16_t a, b, product;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, 1, 0}, Case{0, 2, 65535}, Case{65535, 65535, 4}}) {
    EXPECT_EQ(idea::Mul(c.a, c.b), c.product) << c.a << " * " << c.b;
    EXPECT_EQ(idea::Mul(c.b, c.a), c.product) << c.b << " * " << c.a;
  }
  EXPECT_EQ(idea::Inv(0), 0);
  EXPECT_EQ(idea::Inv(1), 1);
  EXPECT_EQ(idea::Inv(2), 32769);
  EXPECT_EQ(idea::Inv(65535), 32768);
}

TEST(Idea, MulMatchesModularArithmetic) {
  std::mt19937 gen(7);
  std::vector<std::uint16_t> values = {0, 1, 2, 255, 256, 32768, 65534, 65535};
  for (int i = 0; i < 200; ++i) values.push_back(static_cast<std::uint16_t>(gen()));
  for (std::uint16_t a : values) {
    for (std::uint16_t b : values) {
      ASSERT_EQ(idea::Mul(a, b), ReferenceMul(a, b)) << a << " * " << b;
    }
  }
}

TEST(Idea, InvIsTheInverseOfEveryWord) {
  for (std::uint32_t x = 0; x <= 0xFFFF; ++x) {
    const auto w = static_cast<std::uint16_t>(x);
    ASSERT_EQ(idea::Mul(w, idea::Inv(w)), 1) << x;
  }
}

// Keys whose subkeys hit 0 and 1, the words that are their own inverses, still decrypt.
TEST(Idea, DecryptionInvertsEncryptionForDegenerateKeys) {
  TNrv_idea idea;
  std::mt19937 gen(11);
  for (const Bytes& key :
       {Bytes(16, 0x00), Bytes(16, 0xFF), Hex("00010001000100010001000100010001"),
        Hex("80000000000000000000000000000000")}) {
    SCOPED_TRACE(ToHex(key));
    idea.Init(key.data(), static_cast<std::int32_t>(key.size() * 8));
    for (int i = 0; i < 64; ++i) {
      Bytes block(8), out(8), back(8);
      for (auto& x : block) x = static_cast<std::uint8_t>(gen());
      if (i == 0) block.assign(8, 0);
      idea.EncryptECB(block.data(), out.data());
      idea.DecryptECB(out.data(), back.data());
      ASSERT_EQ(back, block);
    }
  }
}

// The eight-block path multiplies in vector lanes, where a 0 word (standing for 65536) takes a
// branch of its own. Under keys and on data full of 0, 1, 0x8000 and 0xFFFF words, CBC and
// CFB-8 decryption of the whole buffer must give the bytes of calls too short for eight blocks.
TEST(Idea, EightBlockPathMatchesOneBlockPathOnEdgeWords) {
  std::mt19937 gen(5);
  const std::uint16_t edges[] = {0x0000, 0x0001, 0x8000, 0xFFFF};
  Bytes data(8 * 64);
  for (std::size_t i = 0; i < data.size(); i += 2) {
    const auto w = static_cast<std::uint16_t>(gen() % 2 == 0 ? edges[gen() % 4] : gen());
    data[i] = static_cast<std::uint8_t>(w >> 8);
    data[i + 1] = static_cast<std::uint8_t>(w);
  }
  Bytes randomKey(16);
  for (auto& x : randomKey) x = static_cast<std::uint8_t>(gen());
  const auto n = static_cast<std::int32_t>(data.size());
  for (const Bytes& key :
       {Bytes(16, 0x00), Bytes(16, 0xFF), Hex("00010001000100010001000100010001"), randomKey}) {
    SCOPED_TRACE(ToHex(key));
    TNrv_idea idea;
    idea.Init(key.data(), 128);
    for (const bool cbc : {true, false}) {
      Bytes whole = data, pieces = data;
      idea.Reset();
      cbc ? idea.DecryptCBC(whole.data(), whole.data(), n)
          : idea.DecryptCFB(whole.data(), whole.data(), n);
      idea.Reset();
      for (std::int32_t at = 0; at < n; at += cbc ? 8 : 1) {
        cbc ? idea.DecryptCBC(pieces.data() + at, pieces.data() + at, 8)
            : idea.DecryptCFB(pieces.data() + at, pieces.data() + at, 1);
      }
      EXPECT_EQ(ToHex(whole), ToHex(pieces)) << (cbc ? "CBC" : "CFB-8");
    }
  }
}

}  // namespace
}  // namespace norvane
