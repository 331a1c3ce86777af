// The primitives under the age format against their published vectors.
#include "app/age/primitives.h"

#include <gtest/gtest.h>

#include <string>

#include "app/age/base64_strict.h"
#include "app/age/payload.h"
#include "tests/support/vectors.h"

namespace norvane::age {
namespace {

using norvane::test::Hex;
using Bytes = std::vector<std::uint8_t>;

Bytes FromText(std::string_view text) {
  return {text.begin(), text.end()};
}

// RFC 5869, appendix A, test cases 1 and 3: the first 32 bytes of OKM, which are T(1).
TEST(AgePrimitives, HkdfSha256MatchesRfc5869) {
  const Bytes ikm(22, 0x0b);
  const Key withSalt = HkdfSha256(ikm, Hex("000102030405060708090a0b0c"),
                                  std::string("\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9"));
  EXPECT_EQ(Bytes(withSalt.begin(), withSalt.end()),
            Hex("3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf"));
  const Key empty = HkdfSha256(ikm, {}, "");
  EXPECT_EQ(Bytes(empty.begin(), empty.end()),
            Hex("8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d"));
}

// RFC 7914, section 12, the third vector (N = 16384, r = 8, p = 1): its first 32 bytes.
TEST(AgePrimitives, ScryptMatchesRfc7914) {
  const Key key = Scrypt("pleaseletmein", FromText("SodiumChloride"), 14);
  EXPECT_EQ(Bytes(key.begin(), key.end()),
            Hex("7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"));
}

// The AEAD itself is checked against published data through the test-kit files; here, that a
// changed tag is refused.
TEST(AgePrimitives, ChaCha20Poly1305SealsAndRefusesAChangedTag) {
  const Bytes plaintext = FromText(
      "Ladies and Gentlemen of the class of '99: If I could offer you "
      "only one tip for the future, sunscreen would be it.");
  Key key;
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0x80 + i);
  const AeadNonce nonce = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  Bytes sealed(plaintext.size() + kTagBytes);
  Seal(key, nonce, plaintext, sealed.data());
  Bytes opened(plaintext.size());
  ASSERT_TRUE(Open(key, nonce, sealed, opened.data()));
  EXPECT_EQ(opened, plaintext);
  sealed.back() ^= 1;
  EXPECT_FALSE(Open(key, nonce, sealed, opened.data()));
}

TEST(AgePrimitives, ChunkNonceIsBigEndianIndexAndLastFlag) {
  EXPECT_EQ(ChunkNonce(0, true), (AeadNonce{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(ChunkNonce(0x0102, false), (AeadNonce{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0}));
  EXPECT_EQ(ChunkNonce(0xA1B2C3D4E5F60718, true),
            (AeadNonce{0, 0, 0, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18, 1}));
}

// RFC 4648, section 10, with and without padding.
TEST(AgeBase64, EncodesAndDecodesRfc4648Vectors) {
  const struct {
    const char* plain;
    const char* padded;
  } kCases[] = {{"", ""},
                {"f", "Zg=="},
                {"fo", "Zm8="},
                {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="},
                {"fooba", "Zm9vYmE="},
                {"foobar", "Zm9vYmFy"}};
  for (const auto& c : kCases) {
    const Bytes plain = FromText(c.plain);
    std::string unpadded = c.padded;
    unpadded.erase(unpadded.find_last_not_of('=') + 1);
    EXPECT_EQ(EncodeBase64Padded(plain.data(), plain.size()), c.padded);
    EXPECT_EQ(EncodeBase64Unpadded(plain.data(), plain.size()), unpadded);
    EXPECT_EQ(DecodeBase64Padded(c.padded), plain) << c.padded;
    EXPECT_EQ(DecodeBase64Unpadded(unpadded), plain) << unpadded;
  }
}

TEST(AgeBase64, RefusesEveryNonCanonicalForm) {
  for (const char* text : {"Zh", "Zm9", "Zm+", "Zg==", "Z", "Zm9v\n", "Zm 9v", "Zm9v-_", "Zg="}) {
    EXPECT_FALSE(DecodeBase64Unpadded(text)) << text;
  }
  for (const char* text : {"Zh==", "Zm9=", "Zg", "Zg=", "Zg===", "Z===", "Zg==Zg==", "Zm=v"}) {
    EXPECT_FALSE(DecodeBase64Padded(text)) << text;
  }
}

}  // namespace
}  // namespace norvane::age
