// The bytes of the encrypted container, for every cipher of the algorithm list.
#include <gtest/gtest.h>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "app/gui/outcome_focus.h"
#include "crypto/sha1.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/reference_modes.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

class Container : public PerCipher {
 protected:
  // Encrypts plaintext, checks the file against the reference and decrypts it back.
  void ExpectRoundTrip(const std::string& plaintext, const std::string& passphrase) {
    SCOPED_TRACE("size " + std::to_string(plaintext.size()) + ", passphrase '" + passphrase + "'");
    WriteFile(folder_ / "plain", plaintext);
    ASSERT_EQ(Encrypt("plain", "sealed", passphrase).result, FileCommandResult::Encrypted);
    const std::string sealed = ReadFile(folder_ / "sealed");
    ASSERT_EQ(sealed.size(), plaintext.size() + 32);
    EXPECT_TRUE(sealed == ReferenceContainer(Cipher(), passphrase, plaintext))
        << "container differs from its definition";
    ASSERT_EQ(Decrypt("sealed", "back", passphrase).result, FileCommandResult::Decrypted);
    EXPECT_TRUE(ReadFile(folder_ / "back") == plaintext);
    EXPECT_TRUE(IsWiped(Cipher()));
  }

  FileCommandOutcome Encrypt(const std::string& in, const std::string& out,
                             const std::string& passphrase = "pass",
                             ProgressCallback progress = {}) {
    return EncryptFileCommand(in, out, passphrase, algorithms_, Options(std::move(progress)));
  }
  FileCommandOutcome Decrypt(const std::string& in, const std::string& out,
                             const std::string& passphrase = "pass",
                             ProgressCallback progress = {}) {
    return DecryptFileCommand(in, out, passphrase, algorithms_, Options(std::move(progress)));
  }
  FileCommandOptions Options(ProgressCallback progress) {
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    options.progress = std::move(progress);
    return options;
  }
};

TEST_P(Container, EmptyInputGivesExactlyTheCheckBlock) {
  WriteFile(folder_ / "empty", "");
  ASSERT_EQ(Encrypt("empty", "sealed", "").message, "File encrypted");
  const std::string sealed = ReadFile(folder_ / "sealed");
  EXPECT_EQ(sealed.size(), 32u);
  EXPECT_TRUE(sealed == ReferenceContainer(Cipher(), "", ""));
  const auto outcome = Decrypt("sealed", "back", "");
  EXPECT_EQ(outcome.message, "File decrypted");
  EXPECT_EQ(FocusAfter(outcome.result).box, FocusTarget::None);
  EXPECT_EQ(ReadFile(folder_ / "back"), "");
}

TEST_P(Container, RoundTripsEverySizeAroundBlocksAndChunks) {
  for (std::size_t size : {0, 1, 7, 8, 15, 16, 17, 31, 33, 8191, 8192, 8193, 3 * 8192 + 5}) {
    ExpectRoundTrip(RandomBytes(size, static_cast<std::uint32_t>(size)), "pass");
  }
  ExpectRoundTrip(RandomBytes((1 << 20) + 3, 99), "");
  ExpectRoundTrip(RandomBytes(100, 7), std::string("caf\xE9\x80", 5));
}

TEST_P(Container, FullChunkIsFollowedByOneMoreRead) {
  WriteFile(folder_ / "plain", RandomBytes(8192, 1));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
  const auto record = [&calls](std::uint64_t done, std::uint64_t total) {
    calls.emplace_back(done, total);
    return true;
  };
  ASSERT_EQ(Encrypt("plain", "sealed", "pass", record).result, FileCommandResult::Encrypted);
  EXPECT_EQ(ReadFile(folder_ / "sealed").size(), 8224u);
  // One call per read: the full one, then the read that returns 0 bytes and ends the loop.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {{8192, 8192},
                                                                         {8192, 8192}};
  EXPECT_EQ(calls, expected);
}

TEST_P(Container, ShortInputIsPlaintextXorFirstBytesOfEncryptedIv) {
  const std::string plaintext = "Norvane";  // 7 bytes, shorter than any block
  WriteFile(folder_ / "plain", plaintext);
  ASSERT_EQ(Encrypt("plain", "sealed").result, FileCommandResult::Encrypted);
  const std::string sealed = ReadFile(folder_ / "sealed");
  ASSERT_EQ(sealed.size(), 39u);

  // The register was reset to the IV before the body, so the pad is E(IV).
  std::string keyBlock(32, '\xFF');
  TNrv_sha1 hash;
  hash.Init();
  hash.UpdateString("pass");
  hash.Final(keyBlock.data());
  Cipher().Init(keyBlock.data(), Cipher().MaxKeySize() >= 256 ? 256 : Cipher().MaxKeySize());
  std::vector<std::uint8_t> iv(BlockBytes(), 0xFF), pad(BlockBytes());
  Cipher().EncryptECB(iv.data(), iv.data());
  Cipher().EncryptECB(iv.data(), pad.data());
  Cipher().Wipe();
  for (std::size_t i = 0; i < plaintext.size(); ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(sealed[32 + i]),
              static_cast<std::uint8_t>(plaintext[i] ^ pad[i]))
        << i;
  }
}

TEST_P(Container, DeterministicWithOneCheckBlockPerPassphrase) {
  WriteFile(folder_ / "a", RandomBytes(5000, 1));
  WriteFile(folder_ / "b", RandomBytes(77, 2));
  Encrypt("a", "a1");
  Encrypt("a", "a2");
  Encrypt("b", "b1");
  Encrypt("b", "b2", "other");
  const std::string a1 = ReadFile(folder_ / "a1"), b1 = ReadFile(folder_ / "b1");
  EXPECT_TRUE(a1 == ReadFile(folder_ / "a2"));
  EXPECT_EQ(a1.substr(0, 32), b1.substr(0, 32));
  EXPECT_NE(b1.substr(0, 32), ReadFile(folder_ / "b2").substr(0, 32));
}

TEST_P(Container, WrongPassphraseOrCipherLeavesExistingOutputUntouched) {
  WriteFile(folder_ / "plain", RandomBytes(1000, 3));
  Encrypt("plain", "sealed");
  WriteFile(folder_ / "out", "precious");
  const auto before = folder_.Entries();
  const auto outcome = Decrypt("sealed", "out", "Pass");
  EXPECT_EQ(outcome.result, FileCommandResult::IncorrectPassphrase);
  EXPECT_EQ(outcome.message, "Incorrect passphrase");
  EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
  EXPECT_EQ(folder_.Entries(), before);
  EXPECT_TRUE(IsWiped(Cipher()));

  for (std::size_t other = 0; other < components_.size(); ++other) {
    if (other == GetParam()) continue;
    algorithms_.Select(static_cast<int>(other));
    SCOPED_TRACE(components_[other]->Algorithm());
    EXPECT_EQ(Decrypt("sealed", "out").result, FileCommandResult::IncorrectPassphrase);
    EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
    EXPECT_EQ(folder_.Entries(), before);
  }
}

TEST_P(Container, InputShorterThanCheckBlockReadsBeyondEnd) {
  WriteFile(folder_ / "short", "12345");
  WriteFile(folder_ / "out", "precious");
  const auto before = folder_.Entries();
  EXPECT_THROW_MESSAGE(Decrypt("short", "out"), InOutError, "Read beyond end of file");
  EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
  EXPECT_EQ(folder_.Entries(), before);
  EXPECT_TRUE(IsWiped(Cipher()));
}

TEST_P(Container, ExistingOutputIsReplacedOnSuccess) {
  WriteFile(folder_ / "plain", "new content");
  WriteFile(folder_ / "sealed", std::string(100000, 'x'));
  ASSERT_EQ(Encrypt("plain", "sealed").result, FileCommandResult::Encrypted);
  EXPECT_EQ(ReadFile(folder_ / "sealed").size(), 32u + 11u);
}

NORVANE_FOR_EVERY_CIPHER(Container);

}  // namespace
}  // namespace norvane::test
