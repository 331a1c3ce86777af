// However a command ends, no key material stays behind in any component of the algorithm
// list: key schedule, IV and register all 0xFF, not initialised. The SHA-1 component of the
// file commands lives inside them and is zeroed by its own Final (tests/crypto/sha1_test).
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/commands/file_commands.h"
#include "app/commands/text_commands.h"
#include "tests/reliability/faults.h"
#include "tests/support/cipher_fixture.h"

namespace norvane::test {
namespace {

class KeyHygiene : public PerCipher {
 protected:
  void SetUp() override {
    PerCipher::SetUp();
    options_.baseFolder = folder_.Path();
    WriteFile(folder_ / "plain", RandomBytes(3 * 8192 + 5, 4));
    WriteFile(folder_ / "short", "12345");
    ASSERT_EQ(EncryptFileCommand("plain", "sealed", "pass", algorithms_, options_).result,
              FileCommandResult::Encrypted);
    // The same file under the next cipher of the list.
    AlgorithmList other(components_);
    other.Select(static_cast<int>((GetParam() + 1) % components_.size()));
    ASSERT_EQ(EncryptFileCommand("plain", "other", "pass", other, options_).result,
              FileCommandResult::Encrypted);
  }

  FileCommandOptions WithProgress(ProgressCallback progress) {
    FileCommandOptions options = options_;
    options.progress = std::move(progress);
    return options;
  }

  FileCommandOptions options_;
};

TEST_P(KeyHygiene, EveryComponentIsWipedHoweverTheCommandEnds) {
  const auto cancel = WithProgress([](std::uint64_t, std::uint64_t) { return false; });
  // The input's descriptor swapped for a folder at the first report: the next read fails.
  const auto readError = WithProgress([this](std::uint64_t, std::uint64_t) {
    int fd = DescriptorOf(folder_ / "plain");
    if (fd < 0) fd = DescriptorOf(folder_ / "sealed");
    if (fd >= 0) ReplaceDescriptor(fd, folder_.Path(), O_RDONLY);
    return true;
  });
  const auto removeFolder = WithProgress([this](std::uint64_t, std::uint64_t) {
    std::filesystem::remove_all(folder_ / "gone");
    return true;
  });
  TextLines out;
  const auto file = [this](decltype(&EncryptFileCommand) command, const char* in, const char* o,
                           const char* passphrase, const FileCommandOptions& options) {
    return [=, this] {
      std::string message;
      const std::string error =
          MessageOf([&] { message = command(in, o, passphrase, algorithms_, options).message; });
      return error == "no error" ? message : error;
    };
  };
  const auto lines = [&](auto command, TextLines in) {
    return [&, command, in] { return MessageOf([&] { command(in, "pass", Cipher(), out); }); };
  };
  struct Ending {
    const char* name;
    std::function<std::string()> run;
    std::string message;
  };
  const std::vector<Ending> endings = {
      {"encrypted", file(EncryptFileCommand, "plain", "x", "pass", options_), "File encrypted"},
      {"decrypted", file(DecryptFileCommand, "sealed", "x", "pass", options_), "File decrypted"},
      {"wrong passphrase", file(DecryptFileCommand, "sealed", "x", "Pass", options_),
       "Incorrect passphrase"},
      {"other cipher", file(DecryptFileCommand, "other", "x", "pass", options_),
       "Incorrect passphrase"},
      {"too short", file(DecryptFileCommand, "short", "x", "pass", options_),
       "Read beyond end of file"},
      {"encrypt cancelled", file(EncryptFileCommand, "plain", "x", "pass", cancel),
       "Operation cancelled"},
      {"decrypt cancelled", file(DecryptFileCommand, "sealed", "x", "pass", cancel),
       "Operation cancelled"},
      {"encrypt read error", file(EncryptFileCommand, "plain", "x", "pass", readError),
       "I/O error 21"},
      {"decrypt read error", file(DecryptFileCommand, "sealed", "x", "pass", readError),
       "I/O error 21"},
      {"out folder removed", file(EncryptFileCommand, "plain", "gone/x", "pass", removeFolder),
       "File not found"},
      {"lines encrypted", lines(EncryptLines, {"one", "", "two"}), "no error"},
      {"lines decrypted", lines(DecryptLines, {"AAAA", "", "Zm9v"}), "no error"},
      {"bad Base64", lines(DecryptLines, {"AAAA", "abcde"}), "Base64: Incorrect string format"},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    ::mkdir((folder_ / "gone").c_str(), 0755);
    EXPECT_EQ(ending.run(), ending.message);
    for (const auto& component : components_) {
      EXPECT_TRUE(IsWiped(*component)) << component->Algorithm();
    }
  }
}

NORVANE_FOR_EVERY_CIPHER(KeyHygiene);

}  // namespace
}  // namespace norvane::test
