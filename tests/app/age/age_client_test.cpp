// Interoperability with Debian's age client: it opens what Norvane writes, Norvane opens what
// it writes, and both refuse the same damaged files.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/age/age_commands.h"
#include "app/age/age_errors.h"
#include "tests/support/age_client.h"
#include "tests/support/age_test_support.h"
#include "tests/support/temp_folder.h"

namespace norvane::age {
namespace {

using norvane::test::FileExists;
using norvane::test::RandomBytes;
using norvane::test::ReadFile;
using norvane::test::TempFolder;
using norvane::test::WriteFile;

// UTF-8 and longer than the container's 32 characters.
const std::string kPassphrase = "Grüße aus Köln, an age and Norvane passphrase — 🔑";

// The age client honours the factor a file names, so files written here stay cheap.
constexpr int kClientFriendlyWorkFactor = 10;

// The base folder lets the tests give Norvane's commands bare names such as "in"; the client knows
// nothing of it and gets full paths.
AgeCommandOptions Options(const TempFolder& folder) {
  AgeCommandOptions options;
  options.baseFolder = folder.Path();
  options.workFactor = kClientFriendlyWorkFactor;
  options.parallel.from = 1;
  options.parallel.threads = 4;
  return options;
}

TEST(AgeClient, OpensWhatNorvaneWrites) {
  TempFolder folder;
  // The sizes lie around the 65536-byte chunk: empty, one byte, one short of a chunk, exactly one,
  // one over, exactly two, and 300000, which is four full chunks and 37856 bytes more. An exact
  // multiple matters because its last chunk is a full one.
  for (const std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 2u * 65536u, 300000u}) {
    for (const bool armor : {false, true}) {
      SCOPED_TRACE(testing::Message() << size << " bytes" << (armor ? ", armored" : ""));
      const std::string plaintext = RandomBytes(size, static_cast<std::uint32_t>(size) + armor);
      WriteFile(folder / "in", plaintext);
      AgeCommandOptions options = Options(folder);
      options.armor = armor;
      ASSERT_EQ(EncryptAgeFileCommand("in", "in.age", kPassphrase, options).result,
                FileCommandResult::Encrypted);
      const auto run =
          test::RunAgeClient({"-d", "-o", folder / "out", folder / "in.age"}, kPassphrase);
      ASSERT_EQ(run.exitStatus, 0) << run.terminal;
      // The client makes its out file at the first plaintext byte: none for an empty one.
      EXPECT_TRUE((size == 0 && !FileExists(folder / "out")) ||
                  ReadFile(folder / "out") == plaintext);
      ::unlink((folder / "out").c_str());
    }
  }
}

TEST(AgeClient, NorvaneOpensWhatTheClientWrites) {
  TempFolder folder;
  for (const std::size_t size : {0u, 65536u, 300000u}) {
    for (const bool armor : {false, true}) {
      SCOPED_TRACE(testing::Message() << size << " bytes" << (armor ? ", armored" : ""));
      const std::string plaintext = RandomBytes(size, static_cast<std::uint32_t>(size) + 7);
      WriteFile(folder / "in", plaintext);
      std::vector<std::string> args = {"-p", "-o", folder / "in.age"};
      // The option has to come before the input name, which is the last argument.
      if (armor) args.push_back("-a");
      args.push_back(folder / "in");
      const auto run = test::RunAgeClient(args, kPassphrase);
      ASSERT_EQ(run.exitStatus, 0) << run.terminal;
      EXPECT_TRUE(IsAgeFile(folder / "in.age"));
      EXPECT_EQ(DecryptAgeFileCommand("in.age", "out", kPassphrase, Options(folder)).result,
                FileCommandResult::Decrypted);
      EXPECT_TRUE(ReadFile(folder / "out") == plaintext);
      // A wrong passphrase is a result, not an exception. The name out2 is a fresh one, since out
      // still holds the good decryption.
      EXPECT_EQ(DecryptAgeFileCommand("in.age", "out2", "wrong", Options(folder)).result,
                FileCommandResult::IncorrectPassphrase);
      EXPECT_FALSE(FileExists(folder / "out2"));
      ::unlink((folder / "out").c_str());
    }
  }
}

// One file from the client, damaged in each way: Norvane and the client both refuse it, and
// Norvane leaves nothing under its out name.
TEST(AgeClient, BothRefuseTheSameDamagedFiles) {
  TempFolder folder;
  // Five full chunks and a last one of 123 bytes, so there is a whole chunk before the one that
  // gets removed.
  WriteFile(folder / "in", RandomBytes(5 * 65536 + 123, 9));
  ASSERT_EQ(
      test::RunAgeClient({"-p", "-o", folder / "good.age", folder / "in"}, kPassphrase).exitStatus,
      0);
  const std::string good = ReadFile(folder / "good.age");
  // The match starts at the line break, so adding 1 gives the first dash of the MAC line. The
  // payload's first chunk starts after that line's end and the 16-byte nonce.
  const std::size_t macLine = good.find("\n--- ") + 1;
  const std::size_t payload = good.find('\n', macLine) + 1 + 16;
  auto flipped = [&](std::size_t at) {
    std::string copy = good;
    copy[at] = static_cast<char>(copy[at] ^ 0x20);  // a letter's case: still Base64
    return copy;
  };
  // Starts after the four characters of "--- " and looks for a letter, since flipping 0x20 in a
  // digit leaves Base64: '0' (0x30) would become 0x10.
  std::size_t macLetter = macLine + 4;
  while (!std::isalpha(static_cast<unsigned char>(good[macLetter]))) ++macLetter;
  std::string factor30 = good;
  // Adding 10 skips "-> scrypt " to the salt; the next space ends the salt, and the factor runs
  // from there to the line break.
  const std::size_t factor = factor30.find(' ', factor30.find("-> scrypt ") + 10) + 1;
  factor30.replace(factor, factor30.find('\n', factor) - factor, "30");
  // A sealed chunk takes 65552 bytes, 65536 of data and a 16-byte tag. The chunk byte is therefore
  // in the fourth chunk, and the cut after five chunks ends the file on a chunk boundary, where
  // only the missing last-chunk mark tells that something is gone.
  const struct {
    const char* what;
    std::string file;
  } kCases[] = {
      {"header MAC byte", flipped(macLetter)},
      {"chunk byte", flipped(payload + 3 * 65552 + 5)},
      {"last chunk removed", good.substr(0, payload + 5 * 65552)},
      {"trailing data", good + "more"},
      {"work factor 30", factor30},
  };
  for (const auto& c : kCases) {
    WriteFile(folder / "bad.age", c.file);
    // Listed after bad.age is written, so that the comparison below shows only what the refused
    // command left, a temporary file under another name included.
    const auto before = folder.Entries();
    EXPECT_THROW(DecryptAgeFileCommand("bad.age", "out", kPassphrase, Options(folder)), AgeError)
        << c.what;
    EXPECT_EQ(folder.Entries(), before) << c.what;
    const auto run =
        test::RunAgeClient({"-d", "-o", folder / "client-out", folder / "bad.age"}, kPassphrase);
    // Only the client's exit status is compared; whatever it wrote before it met the damage is
    // removed unchecked.
    EXPECT_NE(run.exitStatus, 0) << c.what << ": " << run.terminal;
    ::unlink((folder / "client-out").c_str());
  }
}

}  // namespace
}  // namespace norvane::age
