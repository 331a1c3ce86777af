// Containers made by an earlier build and never regenerated: today's encryptor must write the
// same bytes, and today's decryptor must open them.
#include <gtest/gtest.h>

#include <cctype>

#include "app/commands/file_commands.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/reference_modes.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

constexpr const char* kPassphrase = "frozen fixture";

std::string FixtureName(const std::string& algorithm) {
  std::string name;
  for (const char c : algorithm)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + ".nrv";
}

class FrozenContainer : public PerCipher {
 protected:
  std::string Plain() { return ReadFile(TestDataPath("containers/plain.bin")); }
  std::string Frozen() {
    return ReadFile(TestDataPath("containers/" + FixtureName(Cipher().Algorithm())));
  }
  FileCommandOptions Options() {
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    return options;
  }
};

TEST_P(FrozenContainer, EncryptorWritesTheStoredBytes) {
  const std::string plain = Plain();
  ASSERT_EQ(plain.size(), 8213u);
  WriteFile(folder_ / "plain", plain);
  ASSERT_EQ(EncryptFileCommand("plain", "sealed", kPassphrase, algorithms_, Options()).result,
            FileCommandResult::Encrypted);
  EXPECT_TRUE(ReadFile(folder_ / "sealed") == Frozen()) << "container bytes changed";
  // The stored file also follows the definition, so the fixture itself is not a mistake.
  EXPECT_TRUE(Frozen() == ReferenceContainer(Cipher(), kPassphrase, plain));
}

TEST_P(FrozenContainer, DecryptorOpensTheStoredFile) {
  WriteFile(folder_ / "sealed", Frozen());
  ASSERT_EQ(DecryptFileCommand("sealed", "back", kPassphrase, algorithms_, Options()).result,
            FileCommandResult::Decrypted);
  EXPECT_TRUE(ReadFile(folder_ / "back") == Plain());
  EXPECT_EQ(DecryptFileCommand("sealed", "other", "frozen fixturE", algorithms_, Options()).result,
            FileCommandResult::IncorrectPassphrase);
  EXPECT_FALSE(FileExists(folder_ / "other"));
}

NORVANE_FOR_EVERY_CIPHER(FrozenContainer);

}  // namespace
}  // namespace norvane::test
