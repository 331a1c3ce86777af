// Migrating containers to age files as a command: the frozen containers of every cipher, the
// cipher given or found, and the refusals that leave the folder as it was.
#include "app/age/migrate_command.h"

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>

#include "app/age/age_errors.h"
#include "app/commands/errors.h"
#include "app/commands/file_lock.h"
#include "app/commands/rekey_command.h"
#include "crypto/cipher_list.h"
#include "platform/file.h"
#include "tests/support/age_test_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vectors.h"

namespace norvane::age {
namespace {

using norvane::test::ReadFile;
using norvane::test::TempFolder;
using norvane::test::TestDataPath;
using norvane::test::WriteFile;

// Runs the migrate command on copies of frozen containers in a temporary folder, one fresh set per
// test. A good migration is confirmed by verifying the new age file and comparing the digest of
// its plaintext with one from an outside tool, so the code under test is not its own witness. The
// failing runs compare the folder's entries before and after. The cipher comes either from the
// selection in the algorithm list or from check blocks passed along with it, and the tests use
// both ways.
constexpr char kFrozenPassphrase[] = "frozen fixture";
// Holds multi-byte UTF-8 characters and is longer than 32 characters, so writing and verifying are
// exercised with more than short ASCII.
const std::string kNewPassphrase = "ein neues Passwort — länger als zweiunddreißig Zeichen ✓";

// The frozen containers by the name the algorithm list gives their cipher.
const struct {
  // The stem of two names: the fixture is "containers/" + file + ".nrv", its copy in the test's
  // folder is file + "~nrv".
  const char* file;
  const char* cipher;
} kFrozen[] = {{"blowfish", "Blowfish"}, {"cast128", "Cast128"}, {"gost", "Gost"},
               {"idea", "IDEA"},         {"misty1", "Misty1"},   {"rijndael", "Rijndael"}};

class Migrate : public testing::Test {
 protected:
  void SetUp() override {
    // The commands are given bare names and find them in this folder, while the checks build full
    // paths with folder_.
    options_.baseFolder = folder_.Path();
    options_.workFactor = test::kFastWorkFactor;
    options_.parallel.from = 1;
    options_.parallel.threads = 3;
    // Tests work on copies, since one of them appends to a container and the fixtures must stay as
    // they are.
    for (const auto& frozen : kFrozen) {
      WriteFile(folder_ / (std::string(frozen.file) + "~nrv"),
                ReadFile(TestDataPath(std::string("containers/") + frozen.file + ".nrv")));
    }
  }

  // Declared before algorithms_, which is built from it: members are initialized in the order of
  // their declaration.
  const std::vector<std::unique_ptr<TNrv_blockcipher>> components_ = CreateCipherComponents();
  AlgorithmList algorithms_{components_};
  TempFolder folder_;
  AgeCommandOptions options_;
};

TEST_F(Migrate, FrozenContainersBecomeAgeFilesOfTheirPlaintextCipherGivenOrFound) {
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  const auto expected = test::DigestByTool("sha1sum", plain);
  // Depends only on the container passphrase and the algorithm list, so one object serves all the
  // containers.
  const ContainerCheckBlocks checkBlocks(kFrozenPassphrase, algorithms_);
  for (const bool found : {false, true}) {
    for (const auto& frozen : kFrozen) {
      SCOPED_TRACE(testing::Message() << frozen.file << (found ? ", cipher found" : ""));
      const std::string in = std::string(frozen.file) + "~nrv";
      // The second pass uses the same out names again, which is why each round ends by unlinking
      // its file.
      const std::string out = std::string(frozen.file) + ".age";
      // In the pass that finds the cipher, the selection stays at index 0 for every container. It
      // cannot be right for all six, so the command has to go by the check blocks.
      algorithms_.Select(found ? 0 : algorithms_.IndexOfText(frozen.cipher));
      const FileCommandOutcome outcome =
          MigrateContainerCommand(in, out, kFrozenPassphrase, kNewPassphrase,
                                  {algorithms_, found ? &checkBlocks : nullptr}, options_);
      ASSERT_EQ(outcome.result, FileCommandResult::Encrypted);
      PlaintextDigest digest{};
      // A copy, so that options_ never keeps a pointer to the digest, which lives for one round
      // only.
      AgeCommandOptions reading = options_;
      reading.plaintextDigest = &digest;
      EXPECT_EQ(VerifyAgeFileCommand(out, kNewPassphrase, reading).result,
                FileCommandResult::Decrypted);
      EXPECT_EQ(std::vector<std::uint8_t>(digest.begin(), digest.end()), expected);
      // The age file must open with the new passphrase alone, not with the container's.
      EXPECT_EQ(VerifyAgeFileCommand(out, kFrozenPassphrase, reading).result,
                FileCommandResult::IncorrectPassphrase);
      // Migrating must leave the container byte for byte as it was. EXPECT_TRUE on the comparison
      // keeps a failure from printing binary data.
      EXPECT_TRUE(ReadFile(folder_ / in) ==
                  ReadFile(TestDataPath(std::string("containers/") + frozen.file + ".nrv")));
      ::unlink((folder_ / out).c_str());
    }
  }
}

TEST_F(Migrate, RefusalsLeaveTheFolderAsItWas) {
  const ContainerCheckBlocks checkBlocks(kFrozenPassphrase, algorithms_);
  const ContainerCheckBlocks wrong("not it", algorithms_);
  WriteFile(folder_ / "short", "31 bytes, less than a check blk");
  // Taken after "short" is written, or the comparison at the end would fail over that file.
  const auto before = folder_.Entries();
  algorithms_.Select(algorithms_.IndexOfText("IDEA"));
  const ContainerCipherChoice given{algorithms_, nullptr};
  // The passphrase is right but the cipher is not: IDEA is selected for a Gost container. Without
  // check blocks the command cannot tell this from a wrong passphrase.
  EXPECT_EQ(
      MigrateContainerCommand("gost~nrv", "g.age", kFrozenPassphrase, "x", given, options_).result,
      FileCommandResult::IncorrectPassphrase);
  // With the search on, a passphrase that fits no cipher gives the same result.
  EXPECT_EQ(
      MigrateContainerCommand("gost~nrv", "g.age", "not it", "x", {algorithms_, &wrong}, options_)
          .result,
      FileCommandResult::IncorrectPassphrase);
  EXPECT_EQ(MigrateContainerCommand("gost~nrv", "gost~nrv", kFrozenPassphrase, "x",
                                    {algorithms_, &checkBlocks}, options_)
                .result,
            FileCommandResult::EqualNames);
  // A missing container comes back as a result, while the one below that is too short to hold a
  // check block raises an exception.
  EXPECT_EQ(MigrateContainerCommand("none~nrv", "n.age", kFrozenPassphrase, "x",
                                    {algorithms_, &checkBlocks}, options_)
                .result,
            FileCommandResult::CannotOpenIn);
  EXPECT_THROW(MigrateContainerCommand("short", "s.age", kFrozenPassphrase, "x",
                                       {algorithms_, &checkBlocks}, options_),
               InOutError);
  // An existing out file is kept when it may not be replaced.
  options_.replaceExisting = false;
  EXPECT_THROW(MigrateContainerCommand("idea~nrv", "misty1~nrv", kFrozenPassphrase, "x",
                                       {algorithms_, &checkBlocks}, options_),
               OutputExists);
  EXPECT_EQ(folder_.Entries(), before);
  // Looks at the bytes too: the file named as output must keep its content, not just its name.
  EXPECT_TRUE(ReadFile(folder_ / "misty1~nrv") == ReadFile(TestDataPath("containers/misty1.nrv")));
}

TEST_F(Migrate, APlaintextByteChangedOnTheWayOrALockedContainerKeepsNothing) {
  const ContainerCheckBlocks checkBlocks(kFrozenPassphrase, algorithms_);
  const auto before = folder_.Entries();
  // One byte of the plaintext changed after its digest was taken, before it is sealed.
  bool changed = false;
  const PlaintextSeam flipOne = [&](std::uint8_t* data, std::size_t size) {
    // Runs for each piece of plaintext handed over, so the flag limits the damage to one byte, and
    // the size check keeps data[100] in range.
    if (!changed && size > 100) {
      data[100] ^= 0x01;
      changed = true;
    }
  };
  try {
    MigrateContainerCommand("idea~nrv", "idea.age", kFrozenPassphrase, kNewPassphrase,
                            {algorithms_, &checkBlocks}, options_, flipOne);
    // Without this, a command that raised nothing would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const AgeError& error) {
    EXPECT_STREQ(error.what(),
                 "The new age file does not give back the container's plaintext; it was not kept");
  }
  // Proves that the callback did its damage, so the error above is not owed to something else.
  EXPECT_TRUE(changed);
  // Another rekey or migrate holds the container.
  const platform::File other(::open((folder_ / "idea~nrv").c_str(), O_RDONLY | O_CLOEXEC));
  // The same process holds the lock through a separate open of the file, so the lock has to
  // conflict between two opens, not only between processes. other stays in scope until the command
  // has been refused.
  LockForRewrite(other);
  EXPECT_THROW(MigrateContainerCommand("idea~nrv", "idea.age", kFrozenPassphrase, kNewPassphrase,
                                       {algorithms_, &checkBlocks}, options_),
               FileInUse);
  EXPECT_EQ(folder_.Entries(), before);
}

TEST_F(Migrate, AContainerAppendedToBeforeTheAgeFileIsNamedKeepsNothing) {
  // Appended once the new file has been read back, the last moment a callback sees: the age
  // file would lack those bytes.
  const std::string container = folder_ / "gost~nrv";
  bool appended = false;
  options_.progress = [&](std::uint64_t done, std::uint64_t total) {
    // The flag allows one append only, even if a later call reports done == total again.
    if (!appended && done == total) {
      WriteFile(container, ReadFile(container) + "appended");
      appended = true;
    }
    return true;
  };
  algorithms_.Select(algorithms_.IndexOfText("Gost"));
  const auto before = folder_.Entries();
  EXPECT_THROW(MigrateContainerCommand("gost~nrv", "gost.age", kFrozenPassphrase, kNewPassphrase,
                                       {algorithms_, nullptr}, options_),
               FileChangedMeanwhile);
  // If the callback had never reached done == total, nothing would have been appended and the test
  // would prove nothing.
  EXPECT_TRUE(appended);
  // The container itself is now 8 bytes longer, so equal entries here mean that no file was added
  // or removed, not that the contents are the same.
  EXPECT_EQ(folder_.Entries(), before);
}

TEST_F(Migrate, ALargeContainerOnSeveralThreadsGivesItsWholePlaintext) {
  // Whole chunks of the pipeline and a final piece shorter than a block.
  const std::string plain = norvane::test::RandomBytes((std::size_t{8} << 20) + 5, 3);
  WriteFile(folder_ / "plain", plain);
  algorithms_.Select(algorithms_.IndexOfText("Cast128"));
  FileCommandOptions inFolder;
  inFolder.baseFolder = folder_.Path();
  // The container is made by the encrypt command, not taken from a fixture; ASSERT stops here,
  // since nothing below makes sense without it.
  ASSERT_EQ(EncryptFileCommand("plain", "big~nrv", kFrozenPassphrase, algorithms_, inFolder).result,
            FileCommandResult::Encrypted);
  ASSERT_EQ(MigrateContainerCommand("big~nrv", "big.age", kFrozenPassphrase, kNewPassphrase,
                                    {algorithms_, nullptr}, options_)
                .result,
            FileCommandResult::Encrypted);
  PlaintextDigest digest{};
  AgeCommandOptions reading = options_;
  reading.plaintextDigest = &digest;
  EXPECT_EQ(VerifyAgeFileCommand("big.age", kNewPassphrase, reading).result,
            FileCommandResult::Decrypted);
  // The digest covers the whole plaintext, so a piece lost, repeated or put in the wrong order by
  // the threads would show.
  EXPECT_EQ(std::vector<std::uint8_t>(digest.begin(), digest.end()),
            test::DigestByTool("sha1sum", plain));
}

}  // namespace
}  // namespace norvane::age
