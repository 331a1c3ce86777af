// age files re-encrypted in place and checked by their header: the new passphrase and work
// factor, the armor kept, and the refusals that leave the file as it was.
#include "app/age/age_rekey.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "app/age/age_errors.h"
#include "app/age/age_verify.h"
#include "app/commands/errors.h"
#include "app/commands/file_lock.h"
#include "platform/file.h"
#include "tests/support/age_test_support.h"
#include "tests/support/temp_folder.h"

namespace norvane::age {
namespace {

using norvane::test::RandomBytes;
using norvane::test::ReadFile;
using norvane::test::TempFolder;
using norvane::test::WriteFile;
using test::kFastWorkFactor;

constexpr char kOld[] = "the old one";
const std::string kNew = "ein neues Passwort, länger als zweiunddreißig Zeichen ✓";

// The header check of the file at path: its work factor, or -1 for a wrong passphrase.
int HeaderWorkFactor(const std::string& path, std::string_view passphrase) {
  const platform::File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const auto opened = OpenAgeHeader(file, passphrase, kDefaultMaxWorkFactor);
  return opened ? opened->workFactor : -1;
}

// The file with one bit of the MAC's last byte flipped: the last Base64 character of the MAC
// line carries that byte's low four bits, so its value moves by 4 and stays canonical.
std::string WithLastMacBitFlipped(std::string file) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t macLine = file.find("\n--- ");
  const std::size_t last = file.find('\n', macLine + 1) - 1;
  file[last] = kAlphabet[kAlphabet.find(file[last]) ^ 4];
  return file;
}

class AgeRekey : public testing::Test {
 protected:
  AgeRekeyOptions Options(std::optional<int> workFactor = std::nullopt) {
    AgeRekeyOptions options;
    options.workFactor = workFactor;
    options.parallel.from = 1;
    options.parallel.threads = 3;
    return options;
  }

  TempFolder folder_;
  const std::string path_ = folder_ / "file.age";
  const std::string plain_ = RandomBytes(300000, 7);
};

TEST_F(AgeRekey, TheNewPassphraseAndWorkFactorOpenTheSamePlaintextInTheSameForm) {
  struct Case {
    bool armor;
    std::string newPassphrase;
    std::optional<int> workFactor;
  };
  const Case cases[] = {{false, kNew, std::nullopt},
                        {true, kNew, kFastWorkFactor + 1},
                        {false, kOld, kFastWorkFactor + 2},
                        {true, kOld, kFastWorkFactor + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.armor ? "armored " : "binary ") << c.newPassphrase);
    WriteFile(path_, test::Encrypt(plain_, kOld, c.armor));
    std::uint64_t last = 0, total = 0;
    AgeRekeyOptions options = Options(c.workFactor);
    options.progress = [&](std::uint64_t done, std::uint64_t all) {
      last = done;
      total = all;
      return true;
    };
    const AgeRekeyOutcome outcome = RekeyAgeFile(path_, kOld, c.newPassphrase, options);
    ASSERT_EQ(outcome.result, RekeyResult::Rekeyed);
    const int expected = c.workFactor.value_or(kFastWorkFactor);
    EXPECT_EQ(outcome.fromWorkFactor, kFastWorkFactor);
    EXPECT_EQ(outcome.toWorkFactor, expected);
    EXPECT_EQ(last, total);
    EXPECT_EQ(HeaderWorkFactor(path_, c.newPassphrase), expected);
    const std::string file = ReadFile(path_);
    EXPECT_EQ(file.starts_with("-----BEGIN AGE ENCRYPTED FILE-----"), c.armor);
    const test::Decrypted back = test::Decrypt(file, c.newPassphrase);
    ASSERT_EQ(back.result, ReadResult::Opened);
    EXPECT_TRUE(back.plaintext == plain_);
    if (c.newPassphrase != kOld) {
      EXPECT_EQ(HeaderWorkFactor(path_, kOld), -1);
    }
    EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"file.age"}));
  }
}

TEST_F(AgeRekey, RefusalsLeaveTheFileAsItWas) {
  const std::string sealed = test::Encrypt(plain_, kOld);
  WriteFile(path_, sealed);
  EXPECT_EQ(RekeyAgeFile(path_, "not it", kNew, Options()).result,
            RekeyResult::IncorrectPassphrase);
  EXPECT_EQ(RekeyAgeFile(path_, kOld, kOld, Options(kFastWorkFactor)).result,
            RekeyResult::Unchanged);
  {
    // Another run holds the file.
    const platform::File other(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    LockForRewrite(other);
    EXPECT_THROW(RekeyAgeFile(path_, kOld, kNew, Options()), FileInUse);
  }
  AgeRekeyOptions cancelled = Options();
  cancelled.progress = [&](std::uint64_t done, std::uint64_t) { return done < sealed.size(); };
  EXPECT_THROW(RekeyAgeFile(path_, kOld, kNew, cancelled), OperationCancelled);
  EXPECT_TRUE(ReadFile(path_) == sealed);

  // A header that does not match its MAC is damage, not a wrong passphrase, down to its last
  // bit; so is a payload cut short.
  for (const std::string& damaged : {WithLastMacBitFlipped(sealed), sealed.substr(0, 1000)}) {
    WriteFile(path_, damaged);
    EXPECT_THROW(RekeyAgeFile(path_, kOld, kNew, Options()), AgeError);
    EXPECT_TRUE(ReadFile(path_) == damaged);
  }
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"file.age"}));
}

TEST_F(AgeRekey, TheHeaderCheckNeedsTheRightPassphraseAndMacButNotThePayload) {
  for (const bool armor : {false, true}) {
    SCOPED_TRACE(armor);
    const std::string sealed = test::Encrypt(plain_, kOld, armor);
    WriteFile(path_, sealed);
    EXPECT_EQ(HeaderWorkFactor(path_, kOld), kFastWorkFactor);
    EXPECT_EQ(HeaderWorkFactor(path_, "not it"), -1);
    if (armor) continue;
    WriteFile(path_, sealed.substr(0, sealed.size() - 100));
    EXPECT_EQ(HeaderWorkFactor(path_, kOld), kFastWorkFactor);
    WriteFile(path_, WithLastMacBitFlipped(sealed));
    EXPECT_THROW(HeaderWorkFactor(path_, kOld), AgeError);
  }
}

}  // namespace
}  // namespace norvane::age
