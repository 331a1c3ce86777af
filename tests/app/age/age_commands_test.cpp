// The age commands by name and by descriptor: what they write, and that a refused file leaves
// nothing under the out name.
#include "app/age/age_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/age/age_errors.h"
#include "app/commands/errors.h"
#include "platform/file.h"
#include "tests/support/age_test_support.h"
#include "tests/support/temp_folder.h"

namespace norvane::age {
namespace {

using norvane::test::FileExists;
using norvane::test::RandomBytes;
using norvane::test::ReadFile;
using norvane::test::TempFolder;
using norvane::test::WriteFile;

constexpr char kPassphrase[] = "a passphrase longer than the container's thirty-two characters";

// No base folder is set here: a test that uses bare names sets its own, the others pass full
// paths.
AgeCommandOptions Fast() {
  AgeCommandOptions options;
  options.workFactor = test::kFastWorkFactor;
  options.parallel.from = 1;  // threads even for small files
  options.parallel.threads = 3;
  return options;
}

// Turns a refusal into text that can be compared. A call that ends normally gives "no error", so a
// test that expects a message fails when nothing is thrown; exceptions not derived from Exception
// pass through to the test.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& error) {
    return error.what();
  }
  return "no error";
}

TEST(AgeCommands, EncryptedFileDecryptsWithTheSameDigestBothWays) {
  TempFolder folder;
  // Several batches of three threads, and more than one piece read ahead while encrypting.
  const std::string plaintext = RandomBytes((5 << 19) + 5, 3);
  WriteFile(folder / "in", plaintext);
  for (const bool armor : {false, true}) {
    // One digest for each command. The options point at a different one before each call, so no
    // command can pass on the value an earlier one left.
    PlaintextDigest written{}, read{}, verified{};
    AgeCommandOptions options = Fast();
    options.armor = armor;
    options.plaintextDigest = &written;
    options.baseFolder = folder.Path();
    EXPECT_EQ(EncryptAgeFileCommand("in", "in.age", kPassphrase, options).result,
              FileCommandResult::Encrypted);
    EXPECT_TRUE(IsAgeFile(folder / "in.age"));
    // Comparing with armor checks both ways: the armored file has the opening line and the binary
    // one does not.
    EXPECT_EQ(ReadFile(folder / "in.age").starts_with("-----BEGIN AGE ENCRYPTED FILE-----\n"),
              armor);
    options.plaintextDigest = &read;
    EXPECT_EQ(DecryptAgeFileCommand("in.age", "out", kPassphrase, options).result,
              FileCommandResult::Decrypted);
    EXPECT_TRUE(ReadFile(folder / "out") == plaintext);
    options.plaintextDigest = &verified;
    EXPECT_EQ(VerifyAgeFileCommand("in.age", kPassphrase, options).result,
              FileCommandResult::Decrypted);
    // An outside tool computes the expected SHA-1, so a mistake shared by all three commands would
    // still show. Only the first digest is compared with it; the other two are compared with the
    // first.
    const auto expected = test::DigestByTool("sha1sum", plaintext);
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), expected);
    EXPECT_EQ(read, written);
    EXPECT_EQ(verified, written);
  }
}

TEST(AgeCommands, NameChecksEndLikeTheContainerCommands) {
  TempFolder folder;
  WriteFile(folder / "in", "x");
  AgeCommandOptions options = Fast();
  options.baseFolder = folder.Path();
  EXPECT_EQ(EncryptAgeFileCommand("", "o", "p", options).result, FileCommandResult::EmptyInName);
  EXPECT_EQ(EncryptAgeFileCommand("in", "", "p", options).result, FileCommandResult::EmptyOutName);
  // The file holds just "x", which is no age file, yet equal names are what is reported: the names
  // are compared before the content counts. The next case spells the same file in another way, so
  // a plain comparison of the strings would not be enough.
  EXPECT_EQ(DecryptAgeFileCommand("in", "in", "p", options).result, FileCommandResult::EqualNames);
  EXPECT_EQ(DecryptAgeFileCommand("./in", "in", "p", options).result,
            FileCommandResult::EqualNames);
  EXPECT_EQ(DecryptAgeFileCommand("missing", "o", "p", options).result,
            FileCommandResult::CannotOpenIn);
  EXPECT_EQ(EncryptAgeFileCommand("in", "no/such/folder/o", "p", options).result,
            FileCommandResult::CannotOpenOut);
  EXPECT_EQ(VerifyAgeFileCommand("missing", "p", options).result, FileCommandResult::CannotOpenIn);
}

// Wrong passphrase, damage anywhere, a work factor of 30, a cancel: each ends without
// anything under the out name, and the folder holds what it held before.
TEST(AgeCommands, RefusedFilesLeaveNothingUnderTheOutName) {
  TempFolder folder;
  // Five full chunks and a sixth of 9 bytes, which takes 25 bytes with its tag. The messages below
  // count chunks from 1, so the last is chunk 6.
  const std::string file = test::Encrypt(RandomBytes(5 * 65536 + 9, 4), kPassphrase);
  const std::size_t nonceEnd = file.find('\n', file.find("\n--- ") + 1) + 1 + 16;
  std::string flippedChunk = file;
  // The tenth byte from the end lies within the last chunk's 16-byte tag.
  flippedChunk[file.size() - 10] ^= 0x40;
  std::string factor30 = file;
  // Relies on the fast work factor being 2: with another value the search finds nothing and
  // replace throws. The header's MAC is not renewed, so the message expected for this case also
  // shows that the factor is checked before the MAC.
  factor30.replace(factor30.find(" 2\n"), 3, " 30\n");
  AgeCommandOptions options = Fast();
  options.parallel.threads = 1;  // batches of four chunks: damage in the fifth comes later
  // Cutting after five sealed chunks of 65552 bytes leaves only whole chunks, none marked as the
  // last, so the file is reported as ending early. Trailing bytes are instead read as part of the
  // short sixth chunk, whose tag then no longer matches.
  const struct {
    const char* what;
    std::string file;
    std::string passphrase;
    std::string outcome;
  } kCases[] = {
      {"wrong passphrase", file, "not it", "Incorrect passphrase"},
      {"flipped chunk", flippedChunk, kPassphrase,
       "Damaged or altered age file: chunk 6 does not authenticate"},
      {"last chunk removed", file.substr(0, nonceEnd + 5 * 65552), kPassphrase,
       "Damaged or altered age file: the file ends before its last chunk"},
      {"trailing data", file + "trailing", kPassphrase,
       "Damaged or altered age file: chunk 6 does not authenticate"},
      {"work factor 30", factor30, kPassphrase,
       "The age file asks for scrypt work factor 30, more than the allowed maximum of 22; a "
       "higher maximum work factor opens it"},
      {"not age", "plain text\n", kPassphrase, "Not an age file"},
  };
  for (const auto& c : kCases) {
    WriteFile(folder / "in.age", c.file);
    const auto before = folder.Entries();
    std::string outcome;
    const std::string error = MessageOf([&] {
      outcome =
          DecryptAgeFileCommand(folder / "in.age", folder / "out", c.passphrase, options).message;
    });
    // A wrong passphrase comes back as a result with a message, while the other refusals are
    // thrown and leave outcome empty. Both end up in one string to compare.
    if (error != "no error") outcome = error;
    EXPECT_EQ(outcome, c.outcome) << c.what;
    EXPECT_EQ(folder.Entries(), before) << c.what;
    EXPECT_FALSE(FileExists(folder / "out")) << c.what;
  }
}

TEST(AgeCommands, HigherMaximumLetsAHighWorkFactorThrough) {
  TempFolder folder;
  WriteFile(folder / "in", "x");
  AgeCommandOptions options = Fast();
  options.workFactor = 16;
  // The maximum limits reading only: encryption with factor 16 is expected to succeed although the
  // maximum is 15. Decryption then refuses 16 at a maximum of 15 and accepts it at 16, so the
  // limit itself is allowed.
  options.maxWorkFactor = 15;
  options.baseFolder = folder.Path();
  ASSERT_EQ(EncryptAgeFileCommand("in", "in.age", kPassphrase, options).result,
            FileCommandResult::Encrypted);
  EXPECT_THROW(DecryptAgeFileCommand("in.age", "out", kPassphrase, options), WorkFactorTooHigh);
  options.maxWorkFactor = 16;
  EXPECT_EQ(DecryptAgeFileCommand("in.age", "out", kPassphrase, options).result,
            FileCommandResult::Decrypted);
}

TEST(AgeCommands, CancelLeavesNothingBehind) {
  TempFolder folder;
  // Three MiB, 48 chunks, leave room for the second progress call that cancels.
  WriteFile(folder / "in", RandomBytes(3 << 20, 5));
  AgeCommandOptions options = Fast();
  options.baseFolder = folder.Path();
  ASSERT_EQ(EncryptAgeFileCommand("in", "in.age", kPassphrase, options).result,
            FileCommandResult::Encrypted);
  // Taken once in.age exists, which the cancelled decryption needs. The cancelled encryption
  // writes to another name, so it cannot touch that file.
  const auto before = folder.Entries();
  int calls = 0;
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    EXPECT_LE(done, total);
    // The first call returns true and the second false, which cancels the command midway. The
    // count goes back to 0 before the decryption so that it too gets past its first call.
    return ++calls < 2;
  };
  EXPECT_THROW(EncryptAgeFileCommand("in", "again.age", kPassphrase, options), OperationCancelled);
  calls = 0;
  EXPECT_THROW(DecryptAgeFileCommand("in.age", "out", kPassphrase, options), OperationCancelled);
  EXPECT_EQ(folder.Entries(), before);
}

TEST(AgeCommands, StreamsEncryptAndDecryptThroughDescriptors) {
  TempFolder folder;
  const std::string plaintext = RandomBytes(70000, 6);
  WriteFile(folder / "in", plaintext);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const int in = ::open((folder / "in").c_str(), O_RDONLY);
  const int out = ::open((folder / "in.age").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  AgeCommandOptions options = Fast();
  options.armor = true;
  EXPECT_EQ(EncryptAgeStream(platform::FileView(in), platform::FileView(out), kPassphrase, options)
                .result,
            FileCommandResult::Encrypted);
  ::close(in);
  ::close(out);
  // Read from a pipe as from standard input, its first bytes looked at to recognise it.
  const std::string file = ReadFile(folder / "in.age");
  // The armored file is over 90000 bytes, more than a Linux pipe holds by default, so writing it
  // on this thread would block before the reader starts. Closing the write end gives the reader
  // its end of file.
  std::thread feeder([&] {
    platform::WriteFully(platform::FileView(pipeFds[1]), file.data(), file.size());
    ::close(pipeFds[1]);
  });
  FdSource pipe{platform::FileView(pipeFds[0])};
  // The bytes looked at stay in the reader, so decryption has to go on from it and not from the
  // pipe, which has already given them up.
  PeekingReader reader(pipe);
  ASSERT_TRUE(LooksLikeAge(reader.Peek(kAgeDetectBytes)));
  const int plain = ::open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  FdSink plainSink(platform::FileView{plain});
  EXPECT_EQ(DecryptAgeStream(reader, plainSink, kPassphrase, options).result,
            FileCommandResult::Decrypted);
  // Joined before the read end is closed, since writing to a pipe without a reader raises SIGPIPE.
  feeder.join();
  ::close(pipeFds[0]);
  ::close(plain);
  EXPECT_TRUE(ReadFile(folder / "out") == plaintext);
}

TEST(AgeCommands, WriterRefusesWorkFactorsOutsideItsRange) {
  TempFolder folder;
  WriteFile(folder / "in", "x");
  AgeCommandOptions options = Fast();
  options.baseFolder = folder.Path();
  // The values just outside the range at either end. Both calls must throw with the same message,
  // and the check after the loop shows that neither made the out file.
  for (const int factor : {0, 41}) {
    options.workFactor = factor;
    EXPECT_EQ(MessageOf([&] { EncryptAgeFileCommand("in", "in.age", "p", options); }),
              "The scrypt work factor must be from 1 to 40");
  }
  EXPECT_FALSE(FileExists(folder / "in.age"));
}

}  // namespace
}  // namespace norvane::age
