// The age test kit's files: each must end exactly as its "expect" line says.
#include <gtest/gtest.h>

#include "app/age/age_errors.h"
#include "app/age/age_reader.h"
#include "app/age/armor.h"

#include <memory>
#include "tests/support/age_test_support.h"
#include "tests/support/vectors.h"

namespace norvane::age {
namespace {

using norvane::test::Hex;
using test::ReadKitVector;
using test::Sha256Of;

FileKey FileKeyOf(const test::KitVector& vector) {
  const auto bytes = Hex(vector.Key("file key"));
  FileKey key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

TEST(AgeTestKit, ScryptFileOpensWithItsPassphrase) {
  const auto vector = ReadKitVector("scrypt");
  ASSERT_EQ(vector.Key("expect"), "success");
  const auto opened = test::Decrypt(vector.file, vector.Key("passphrase"));
  ASSERT_EQ(opened.result, ReadResult::Opened);
  EXPECT_EQ(Sha256Of(opened.plaintext), Hex(vector.Key("payload")));
  EXPECT_EQ(test::Decrypt(vector.file, "not the password").result, ReadResult::IncorrectPassphrase);
}

TEST(AgeTestKit, WorkFactor23IsRefusedBeforeAnyScryptWork) {
  const auto vector = ReadKitVector("scrypt_work_factor_23");
  ASSERT_EQ(vector.Key("expect"), "header failure");
  test::StringSource source(vector.file);
  test::StringSink sink;
  EXPECT_THROW(DecryptAge(source, vector.Key("passphrase"), sink), WorkFactorTooHigh);
  EXPECT_EQ(test::DecryptError(vector.file, vector.Key("passphrase")),
            "The age file asks for scrypt work factor 23, more than the allowed maximum of 22; a "
            "higher maximum work factor opens it");
}

// Without an X25519 identity these files still exercise the header, its MAC and the payload
// (given their file key) and the armor around them.
TEST(AgeTestKit, FileKeyOpensPayloadOfBinaryAndArmoredFiles) {
  for (const char* name : {"x25519", "armor_x25519"}) {
    SCOPED_TRACE(name);
    const auto vector = ReadKitVector(name);
    ASSERT_EQ(vector.Key("expect"), "success");
    test::StringSource source(vector.file);
    std::unique_ptr<ArmorReader> armor;
    ByteSource* binary = &source;
    if (vector.Key("armored") == "yes")
      binary = (armor = std::make_unique<ArmorReader>(source)).get();
    test::StringSink sink;
    DecryptAgeWithFileKey(*binary, FileKeyOf(vector), sink);
    EXPECT_EQ(Sha256Of(sink.bytes), Hex(vector.Key("payload")));
  }
}

TEST(AgeTestKit, BadHeaderMacIsRefused) {
  const auto vector = ReadKitVector("hmac_bad");
  ASSERT_EQ(vector.Key("expect"), "HMAC failure");
  test::StringSource source(vector.file);
  test::StringSink sink;
  try {
    DecryptAgeWithFileKey(source, FileKeyOf(vector), sink);
    ADD_FAILURE() << "no error";
  } catch (const AgeError& error) {
    EXPECT_STREQ(error.what(), "Damaged or altered age file: the header does not match its MAC");
  }
  EXPECT_TRUE(sink.bytes.empty());
}

TEST(AgeTestKit, FilesWithoutPassphraseRecipientOrWithBadArmorAreRefused) {
  const struct {
    const char* name;
    const char* error;
  } kCases[] = {
      {"x25519", "The age file is not encrypted with a passphrase"},
      {"armor_x25519", "The age file is not encrypted with a passphrase"},
      {"armor_garbage_leading", "Damaged age armor: text before the begin line"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(test::DecryptError(ReadKitVector(c.name).file, "password"), c.error) << c.name;
  }
}

}  // namespace
}  // namespace norvane::age
