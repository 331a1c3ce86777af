// Rules every cipher component shares: keying, wiping, the initialised test, the published
// properties (one table over the whole algorithm list), and when the processor-specific paths
// are taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "crypto/cipher_factory.h"
#include "crypto/cipher_list.h"
#include "crypto/ciphers/gost.h"
#include "crypto/ciphers/misty1.h"
#include "crypto/ciphers/rijndael.h"
#include "crypto/cpu_features.h"
#include "crypto/exception.h"
#include "tests/crypto/extensions_allowed.h"
#include "tests/support/expect_error.h"

namespace norvane {
namespace {

bool AllFF(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

void ExpectWiped(const TNrv_blockcipher& c) {
  EXPECT_FALSE(c.Initialized());
  EXPECT_TRUE(AllFF(c.KeyMaterialView())) << c.Algorithm() << " key material";
  EXPECT_TRUE(AllFF(c.IVView())) << c.Algorithm() << " IV";
  EXPECT_TRUE(AllFF(c.RegisterView())) << c.Algorithm() << " register";
}

// Each data operation, called the way a caller would, with length 0 where it takes one.
std::vector<std::function<void(TNrv_blockcipher&, std::uint8_t*)>> DataOperations() {
  return {
      [](TNrv_blockcipher& c, std::uint8_t* b) { c.EncryptECB(b, b); },
      [](TNrv_blockcipher& c, std::uint8_t* b) { c.DecryptECB(b, b); },
      [](TNrv_blockcipher& c, std::uint8_t* b) { c.EncryptCBC(b, b, 0); },
      [](TNrv_blockcipher& c, std::uint8_t* b) { c.DecryptCBC(b, b, 0); },
      [](TNrv_blockcipher& c, std::uint8_t* b) { c.EncryptCFB(b, b, 0); },
      [](TNrv_blockcipher& c, std::uint8_t* b) { c.DecryptCFB(b, b, 0); },
  };
}

class CipherContract : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    ciphers_ = CreateCipherComponents();
    ASSERT_LT(GetParam(), ciphers_.size());
  }
  TNrv_blockcipher& Cipher() { return *ciphers_[GetParam()]; }
  std::size_t BlockBytes() { return static_cast<std::size_t>(Cipher().BlockSize() / 8); }

  std::vector<std::uint8_t> key_ = std::vector<std::uint8_t>(64, 0x5A);
  std::vector<std::unique_ptr<TNrv_blockcipher>> ciphers_;
};

TEST_P(CipherContract, ConstructedComponentIsWipedAndRefusesData) {
  ExpectWiped(Cipher());
  std::uint8_t block[16] = {1, 2, 3};
  for (const auto& op : DataOperations()) {
    EXPECT_THROW_MESSAGE(op(Cipher(), block), Exception,
                         Cipher().Algorithm() + ": Not initialized");
  }
  EXPECT_EQ(block[0], 1);  // nothing written
}

TEST_P(CipherContract, KeySizeRule) {
  auto& c = Cipher();
  const std::int32_t max = c.MaxKeySize();
  for (std::int32_t size : {0, -8, 7, 12, max + 4, max + 8}) {
    c.Init(key_.data(), 8);
    EXPECT_THROW_MESSAGE(c.Init(key_.data(), size), Exception,
                         c.Algorithm() + ": Invalid key size - " + std::to_string(size));
    ExpectWiped(c);  // a refused re-key still wipes the old key
  }
  for (std::int32_t size = 8; size <= max; size += 8) {
    EXPECT_NO_THROW(c.Init(key_.data(), size)) << size;
    EXPECT_TRUE(c.Initialized());
  }
}

TEST_P(CipherContract, WipeFillsEverythingAndDisarms) {
  auto& c = Cipher();
  c.Init(key_.data(), c.MaxKeySize());
  std::vector<std::uint8_t> data(40, 7);
  c.EncryptCBC(data.data(), data.data(), 40);
  c.Wipe();
  ExpectWiped(c);
  std::uint8_t block[16] = {};
  for (const auto& op : DataOperations()) {
    EXPECT_THROW_MESSAGE(op(c, block), Exception, c.Algorithm() + ": Not initialized");
  }
  EXPECT_NO_THROW(c.Reset());
  EXPECT_TRUE(AllFF(c.RegisterView()));
  // A wiped component can be keyed again.
  EXPECT_NO_THROW(c.Init(key_.data(), 64));
}

TEST_P(CipherContract, IvIsEncryptionOfAllOnesOrTheGivenBlock) {
  auto& c = Cipher();
  const std::size_t b = BlockBytes();
  c.Init(key_.data(), 128 <= c.MaxKeySize() ? 128 : c.MaxKeySize());
  std::vector<std::uint8_t> ones(b, 0xFF), expected(b);
  c.EncryptECB(ones.data(), expected.data());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), c.IVView().begin()));
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), c.RegisterView().begin()));

  std::vector<std::uint8_t> iv(2 * b);
  for (std::size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<std::uint8_t>(i + 1);
  c.Init(key_.data(), 64, iv.data());
  EXPECT_EQ(c.IVView().size(), b);  // one block copied, no more
  EXPECT_TRUE(
      std::equal(iv.begin(), iv.begin() + static_cast<std::ptrdiff_t>(b), c.IVView().begin()));
  EXPECT_TRUE(std::equal(iv.begin(), iv.begin() + static_cast<std::ptrdiff_t>(b),
                         c.RegisterView().begin()));
}

TEST_P(CipherContract, EcbRunsInPlaceBothWays) {
  auto& c = Cipher();
  const std::size_t b = BlockBytes();
  c.Init(key_.data(), 64);
  std::vector<std::uint8_t> plain(b), separate(b);
  for (std::size_t i = 0; i < b; ++i) plain[i] = static_cast<std::uint8_t>(0x31 * i + 5);
  c.EncryptECB(plain.data(), separate.data());
  std::vector<std::uint8_t> block = plain;
  c.EncryptECB(block.data(), block.data());
  EXPECT_EQ(block, separate);
  c.DecryptECB(block.data(), block.data());
  EXPECT_EQ(block, plain);
}

TEST_P(CipherContract, PropertyAssignmentsChangeNothing) {
  auto& c = Cipher();
  const std::string name = c.Algorithm();
  const std::int32_t block = c.BlockSize(), max = c.MaxKeySize();
  c.SetAlgorithm("Other");
  c.SetBlockSize(999);
  c.SetMaxKeySize(8);
  EXPECT_EQ(c.Algorithm(), name);
  EXPECT_EQ(c.BlockSize(), block);
  EXPECT_EQ(c.MaxKeySize(), max);
  EXPECT_NO_THROW(c.Init(key_.data(), max));
}

TEST_P(CipherContract, InitFromPassphraseLeavesRegisterAtIv) {
  auto& c = Cipher();
  c.InitFromPassphrase("secret");
  EXPECT_TRUE(c.Initialized());
  EXPECT_TRUE(std::equal(c.IVView().begin(), c.IVView().end(), c.RegisterView().begin()));
}

// A clone is the same cipher, unkeyed, and its own: keying or wiping one leaves the other as
// it was, and under the same key both give the same bytes.
TEST_P(CipherContract, CloneIsSameCipherUnkeyedAndIndependent) {
  auto& original = Cipher();
  original.Init(key_.data(), 64);
  const std::vector<std::uint8_t> keyed(original.KeyMaterialView().begin(),
                                        original.KeyMaterialView().end());

  const std::unique_ptr<TNrv_blockcipher> clone = original.Clone();
  ASSERT_NE(clone, nullptr);
  const TNrv_blockcipher& cloned = *clone;
  EXPECT_EQ(typeid(cloned), typeid(original));
  EXPECT_EQ(clone->Algorithm(), original.Algorithm());
  EXPECT_EQ(clone->AlgorithmId(), original.AlgorithmId());
  EXPECT_EQ(clone->BlockSize(), original.BlockSize());
  EXPECT_EQ(clone->MaxKeySize(), original.MaxKeySize());
  ExpectWiped(*clone);
  std::uint8_t block[16] = {};
  EXPECT_THROW_MESSAGE(clone->EncryptECB(block, block), Exception,
                       original.Algorithm() + ": Not initialized");

  clone->Init(key_.data(), 64);
  EXPECT_NE(clone->KeyMaterialView().data(), original.KeyMaterialView().data());
  EXPECT_TRUE(std::equal(keyed.begin(), keyed.end(), clone->KeyMaterialView().begin()));
  std::vector<std::uint8_t> a(40, 3), b(40, 3);
  original.EncryptCBC(a.data(), a.data(), 40);
  clone->EncryptCBC(b.data(), b.data(), 40);
  EXPECT_EQ(a, b);

  clone->Wipe();
  EXPECT_TRUE(original.Initialized());
  EXPECT_TRUE(std::equal(keyed.begin(), keyed.end(), original.KeyMaterialView().begin()));
  original.Wipe();
  ExpectWiped(original);
  EXPECT_NO_THROW(clone->Init(key_.data(), 8));  // still usable after its original is wiped
}

std::string CipherName(const ::testing::TestParamInfo<std::size_t>& info) {
  return CreateCipherComponents()[info.param]->Algorithm();
}

INSTANTIATE_TEST_SUITE_P(AllCiphers, CipherContract,
                         ::testing::Range<std::size_t>(0, CreateCipherComponents().size()),
                         CipherName);

TEST(CipherList, FixedOrderAndProperties) {
  struct Row {
    const char* name;
    std::int32_t block, maxKey, id;
  };
  const Row rows[] = {{"Blowfish", 64, 448, 5},  {"Cast128", 64, 128, 7}, {"Gost", 64, 256, 8},
                      {"Rijndael", 128, 256, 9}, {"Misty1", 64, 128, 11}, {"IDEA", 64, 128, 12}};
  const auto list = CreateCipherComponents();
  ASSERT_EQ(list.size(), std::size(rows));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Row& row = rows[i];
    EXPECT_EQ(list[i]->Algorithm(), row.name);
    EXPECT_EQ(list[i]->BlockSize(), row.block) << row.name;
    EXPECT_EQ(list[i]->MaxKeySize(), row.maxKey) << row.name;
    EXPECT_EQ(list[i]->AlgorithmId(), row.id) << row.name;
  }
}

TEST(CipherList, TheTableNamesWhatTheFactoryMakes) {
  ASSERT_EQ(kCipherCount, CreateCipherComponents().size());
  for (std::size_t i = 0; i < kCipherCount; ++i) {
    const std::unique_ptr<TNrv_blockcipher> made = CreateCipher(i);
    ASSERT_NE(made, nullptr) << i;
    EXPECT_EQ(made->Algorithm(), kCipherNames[i]);
    EXPECT_EQ(CipherIndex(kCipherNames[i]), i);
  }
  EXPECT_EQ(CreateCipher(kCipherCount), nullptr);
  EXPECT_EQ(CipherIndex("idea"), std::nullopt);
  EXPECT_EQ(CipherIndex(""), std::nullopt);
}

// The ciphers whose schedule reads a short key as the key followed by zero bytes: the same
// key material at every length, an odd byte count included, and the same encryption from the
// length on where the short key gets all the rounds (CAST-128 runs 12 rounds up to 80 bits).
// Blowfish repeats a short key instead, and Rijndael's rounds follow the key's length.
TEST(CipherList, ShortKeysAreTheirZeroCompletion) {
  const struct {
    const char* name;
    std::int32_t allRoundsFromBits;
  } rows[] = {{"Cast128", 88}, {"Gost", 8}, {"Misty1", 8}, {"IDEA", 8}};
  std::mt19937 gen(2994);
  for (const auto& row : rows) {
    const auto list = CreateCipherComponents();
    const auto found = std::ranges::find_if(
        list, [&](const auto& cipher) { return cipher->Algorithm() == row.name; });
    ASSERT_NE(found, list.end()) << row.name;
    TNrv_blockcipher& shortKey = **found;
    const std::unique_ptr<TNrv_blockcipher> completed = shortKey.Clone();
    const auto maxBytes = static_cast<std::size_t>(shortKey.MaxKeySize() / 8);
    for (std::size_t used = 1; used < maxBytes; ++used) {
      SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(used) + " key bytes");
      std::vector<std::uint8_t> key(maxBytes, 0), block(8), a(8), b(8);
      for (std::size_t i = 0; i < used; ++i) key[i] = static_cast<std::uint8_t>(gen());
      for (auto& x : block) x = static_cast<std::uint8_t>(gen());
      const std::vector<std::uint8_t> exact(key.begin(),
                                            key.begin() + static_cast<std::ptrdiff_t>(used));
      shortKey.Init(exact.data(), static_cast<std::int32_t>(used * 8));
      completed->Init(key.data(), shortKey.MaxKeySize());
      EXPECT_TRUE(std::ranges::equal(shortKey.KeyMaterialView(), completed->KeyMaterialView()));
      shortKey.EncryptECB(block.data(), a.data());
      completed->EncryptECB(block.data(), b.data());
      if (static_cast<std::int32_t>(used * 8) >= row.allRoundsFromBits) {
        EXPECT_EQ(a, b);
      } else {
        EXPECT_NE(a, b);
      }
    }
  }
}

// The processor-specific paths are taken exactly where the processor has the extension and it
// is allowed. Their bytes are checked against the portable code elsewhere: every mode in
// modes_reference_test, Rijndael's vectors in rijndael_test, each on both paths.
TEST(InstructionExtensions, TakenOnlyWhereAllowedAndPresent) {
  std::uint8_t key[32];
  for (int i = 0; i < 32; ++i) key[i] = static_cast<std::uint8_t>(i * 11 + 3);
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    const test::ExtensionsAllowed extensions(allowed);
    TNrv_rijndael aes;
    TNrv_gost gost;
    TNrv_misty1 misty;
    aes.Init(key, 160);
    gost.Init(key, 256);
    misty.Init(key, 128);
    EXPECT_EQ(aes.UsesInstructionExtensions(), cpu::AesNiUsable());
    EXPECT_EQ(gost.UsesInstructionExtensions(), cpu::Avx2Usable());
    EXPECT_EQ(misty.UsesInstructionExtensions(), cpu::Avx2Usable());
    EXPECT_TRUE(allowed || !(aes.UsesInstructionExtensions() || gost.UsesInstructionExtensions() ||
                             misty.UsesInstructionExtensions()));
  }
}

}  // namespace
}  // namespace norvane
