// Containers re-encrypted in place: the frozen containers of one cipher become containers of
// another, which the ordinary decryption opens and which equal what encryption makes.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>

#include "app/commands/container_cipher.h"
#include "app/commands/errors.h"
#include "app/commands/rekey_command.h"
#include "tests/app/commands/cipher_fixture.h"
#include "tests/support/expect_error.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

constexpr const char* kPassphrase = "frozen fixture";

std::string Frozen(const std::string& algorithm) {
  std::string name;
  for (const char c : algorithm) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ReadFile(TestDataPath("containers/" + name + ".nrv"));
}

class Rekey : public ::testing::Test {
 protected:
  int Index(const char* name) { return from_.IndexOfText(name); }

  // The lists as the tool makes them: the same ciphers, different components.
  std::vector<std::unique_ptr<TNrv_blockcipher>> oldComponents_ = CreateCipherComponents();
  std::vector<std::unique_ptr<TNrv_blockcipher>> newComponents_ = CreateCipherComponents();
  AlgorithmList from_{oldComponents_};
  AlgorithmList to_{newComponents_};
  TempFolder folder_;
  std::string plain_ = ReadFile(TestDataPath("containers/plain.bin"));
};

TEST_F(Rekey, BetweenCiphersTheResultIsWhatEncryptionMakesAndKeepsItsMode) {
  struct Case {
    const char* from;
    const char* to;  // nullptr: the container's own
    const char* newPassphrase;
    bool detect;  // the old cipher found among every cipher's check blocks
  };
  const Case cases[] = {
      {"Blowfish", "Rijndael", "new one", true},
      {"Rijndael", "Blowfish", kPassphrase, false},
      {"Gost", "IDEA", "", true},
      {"Misty1", "Cast128", kPassphrase, true},
      {"Cast128", nullptr, "another one", false},
      {"IDEA", "Misty1", "new one", false},
      {"Rijndael", "Gost", "new one", true},
  };
  const ContainerCheckBlocks candidates(kPassphrase, from_);
  const std::string path = folder_ / "sealed";
  WriteFile(folder_ / "plain", plain_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + (c.to ? c.to : "itself"));
    WriteFile(path, Frozen(c.from));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    RekeyOptions options;
    if (c.detect) {
      options.candidates = &candidates;
      from_.Select(Index("IDEA") == Index(c.from) ? 0 : Index("IDEA"));  // not what decides
    } else {
      from_.Select(Index(c.from));
    }
    to_.Select(c.to ? Index(c.to) : AlgorithmList::kNone);
    std::uint64_t last = 0, total = 0;
    options.progress = [&](std::uint64_t done, std::uint64_t all) {
      last = done;
      total = all;
      return true;
    };
    const RekeyOutcome outcome =
        RekeyContainerFile(path, kPassphrase, from_, c.newPassphrase, to_, options);
    ASSERT_EQ(outcome.result, RekeyResult::Rekeyed);
    const int newIndex = c.to ? Index(c.to) : Index(c.from);
    EXPECT_EQ(outcome.from, static_cast<std::size_t>(Index(c.from)));
    EXPECT_EQ(outcome.to, static_cast<std::size_t>(newIndex));
    EXPECT_EQ(last, total);
    EXPECT_EQ(total, 2 * (plain_.size() + 32));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"plain", "sealed"}));
    for (const auto& component : oldComponents_) EXPECT_TRUE(IsWiped(*component));
    for (const auto& component : newComponents_) EXPECT_TRUE(IsWiped(*component));

    // The file commands, with the new cipher selected, open it and make the same bytes.
    AlgorithmList algorithms(oldComponents_);
    algorithms.Select(newIndex);
    FileCommandOptions inFolder;
    inFolder.baseFolder = folder_.Path();
    ASSERT_EQ(DecryptFileCommand("sealed", "back", c.newPassphrase, algorithms, inFolder).result,
              FileCommandResult::Decrypted);
    EXPECT_TRUE(ReadFile(folder_ / "back") == plain_);
    ASSERT_EQ(EncryptFileCommand("plain", "expected", c.newPassphrase, algorithms, inFolder).result,
              FileCommandResult::Encrypted);
    EXPECT_TRUE(ReadFile(path) == ReadFile(folder_ / "expected"));
    if (std::string(c.newPassphrase) != kPassphrase) {
      EXPECT_EQ(DecryptFileCommand("sealed", "old", kPassphrase, algorithms, inFolder).result,
                FileCommandResult::IncorrectPassphrase);
    }
    ::unlink((folder_ / "back").c_str());
    ::unlink((folder_ / "expected").c_str());
  }
}

TEST_F(Rekey, RefusalsLeaveTheFileAsItWas) {
  const std::string path = folder_ / "sealed";
  const std::string sealed = Frozen("Gost");
  WriteFile(path, sealed);
  WriteFile(folder_ / "short", "12345");
  const ContainerCheckBlocks candidates(kPassphrase, from_);
  RekeyOptions detect;
  detect.candidates = &candidates;
  from_.Select(Index("Gost"));
  to_.Select(Index("Gost"));
  const auto entries = folder_.Entries();

  // Another cipher selected, another passphrase: the container does not open.
  from_.Select(Index("Rijndael"));
  EXPECT_EQ(RekeyContainerFile(path, kPassphrase, from_, "new", to_).result,
            RekeyResult::IncorrectPassphrase);
  EXPECT_EQ(RekeyContainerFile(path, "frozen fixturE", from_, "new", to_, detect).result,
            RekeyResult::IncorrectPassphrase);
  // Already that cipher under that passphrase.
  const RekeyOutcome same = RekeyContainerFile(path, kPassphrase, from_, kPassphrase, to_, detect);
  EXPECT_EQ(same.result, RekeyResult::Unchanged);
  EXPECT_EQ(same.to, static_cast<std::size_t>(Index("Gost")));
  EXPECT_EQ(RekeyContainerFile(folder_ / "missing", kPassphrase, from_, "new", to_).result,
            RekeyResult::CannotOpenIn);
  EXPECT_THROW_MESSAGE(
      RekeyContainerFile(folder_ / "short", kPassphrase, from_, "new", to_, detect), InOutError,
      "Read beyond end of file");
  // Another name of the file would keep the old container.
  ASSERT_EQ(::link(path.c_str(), (folder_ / "other name").c_str()), 0);
  EXPECT_EQ(RekeyContainerFile(path, kPassphrase, from_, "new", to_, detect).result,
            RekeyResult::SeveralNames);
  ::unlink((folder_ / "other name").c_str());

  // A cancel in either pass, the reading back included, keeps the old file.
  for (const std::uint64_t at : {std::uint64_t{100}, std::uint64_t{sealed.size() + 100}}) {
    SCOPED_TRACE(at);
    RekeyOptions cancelled = detect;
    cancelled.progress = [at](std::uint64_t done, std::uint64_t) { return done < at; };
    EXPECT_THROW(RekeyContainerFile(path, kPassphrase, from_, "new", to_, cancelled),
                 OperationCancelled);
  }
  EXPECT_TRUE(ReadFile(path) == sealed);
  EXPECT_EQ(folder_.Entries(), entries);
  for (const auto& component : oldComponents_) EXPECT_TRUE(IsWiped(*component));
  for (const auto& component : newComponents_) EXPECT_TRUE(IsWiped(*component));
}

}  // namespace
}  // namespace norvane::test
