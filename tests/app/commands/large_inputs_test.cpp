// Large inputs take threads: overlapped reading and writing, decryption split into ranges.
// Every result must be the plain loop's, byte for byte. Small ranges force many of them (and
// many chunks) onto files of a few KiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/commands/chunk_ring.h"
#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "app/commands/text_commands.h"
#include "crypto/base64.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/expect_error.h"

namespace norvane::test {
namespace {

constexpr std::size_t kRange = 1024;
constexpr unsigned kThreads = 3;
constexpr std::size_t kChunk = kThreads * kRangesPerThread * kRange;  // what is read at once

ParallelTuning Plain() {
  return {.from = std::numeric_limits<std::uint64_t>::max()};
}
ParallelTuning Threaded(unsigned threads = kThreads, std::size_t range = kRange) {
  return {.from = 0, .threads = threads, .rangeBytes = range};
}

using Command = FileCommandOutcome (*)(std::string_view, std::string_view, std::string_view,
                                       const AlgorithmList&, const FileCommandOptions&);

class LargeInputs : public PerCipher {
 protected:
  FileCommandOptions With(const ParallelTuning& tuning, ProgressCallback progress = {}) {
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    options.parallel = tuning;
    options.progress = std::move(progress);
    return options;
  }
  // Runs the command from a file holding input and gives what it wrote.
  std::string Run(Command command, const std::string& input, const ParallelTuning& tuning) {
    WriteFile(folder_ / "in", input);
    const auto result = command("in", "out", "pass", algorithms_, With(tuning)).result;
    EXPECT_TRUE(result == FileCommandResult::Encrypted || result == FileCommandResult::Decrypted);
    EXPECT_TRUE(IsWiped(Cipher()));
    return ReadFile(folder_ / "out");
  }
  std::string Encrypt(const std::string& plaintext, const ParallelTuning& tuning) {
    return Run(EncryptFileCommand, plaintext, tuning);
  }
  std::string Decrypt(const std::string& sealed, const ParallelTuning& tuning) {
    return Run(DecryptFileCommand, sealed, tuning);
  }
};

TEST_P(LargeInputs, FileBytesEqualThePlainLoopAroundRangesChunksAndTheFinalPiece) {
  const std::size_t b = BlockBytes(), chunk = kChunk;
  const std::vector<std::size_t> sizes = {0,
                                          1,
                                          b - 1,
                                          b,
                                          b + 1,
                                          kRange - 1,
                                          kRange,
                                          kRange + 1,
                                          kRange + b + 3,
                                          chunk - 1,
                                          chunk,
                                          chunk + 1,
                                          chunk + b,
                                          2 * chunk,
                                          5 * chunk + 7,
                                          9 * kRange + b - 1};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    const std::string plaintext = RandomBytes(size, static_cast<std::uint32_t>(size + 1));
    const std::string sealed = Encrypt(plaintext, Plain());
    EXPECT_TRUE(Encrypt(plaintext, Threaded()) == sealed);
    EXPECT_TRUE(Decrypt(sealed, Threaded()) == plaintext);
    EXPECT_TRUE(Decrypt(sealed, Threaded(1)) == plaintext);
    EXPECT_TRUE(Decrypt(sealed, Threaded(8, 16)) == plaintext);
  }
  // The defaults, on a body just past the size where threads start.
  const std::string plaintext = RandomBytes((std::size_t{4} << 20) + 5, 77);
  const std::string sealed = Encrypt(plaintext, Plain());
  EXPECT_TRUE(Encrypt(plaintext, {}) == sealed);
  EXPECT_TRUE(Decrypt(sealed, {}) == plaintext);
}

TEST_P(LargeInputs, CancelOrWrongPassphraseLeavesNothingBehind) {
  const std::string plaintext = RandomBytes(3 * kChunk + 3, 5);
  WriteFile(folder_ / "sealed", Encrypt(plaintext, Plain()));
  WriteFile(folder_ / "plain", plaintext);
  WriteFile(folder_ / "out", "precious");
  const auto before = folder_.Entries();
  for (const char* in : {"plain", "sealed"}) {
    SCOPED_TRACE(in);
    const auto run = std::string(in) == "plain" ? EncryptFileCommand : DecryptFileCommand;
    int calls = 0;
    const auto cancelSecond = [&calls](std::uint64_t, std::uint64_t) { return ++calls < 2; };
    for (const char* out : {"out", "new"}) {
      calls = 0;
      EXPECT_THROW_MESSAGE(run(in, out, "pass", algorithms_, With(Threaded(), cancelSecond)),
                           OperationCancelled, "Operation cancelled");
      EXPECT_TRUE(IsWiped(Cipher()));
    }
    EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
    EXPECT_EQ(folder_.Entries(), before);
  }
  EXPECT_EQ(DecryptFileCommand("sealed", "out", "other", algorithms_, With(Threaded())).result,
            FileCommandResult::IncorrectPassphrase);
  EXPECT_EQ(ReadFile(folder_ / "out"), "precious");
  EXPECT_EQ(folder_.Entries(), before);
}

TEST_P(LargeInputs, ProgressCountsEveryInputByte) {
  const std::string sealed = Encrypt(RandomBytes(3 * kChunk + 9, 6), Plain());
  std::uint64_t last = 0;
  const auto record = [&last](std::uint64_t done, std::uint64_t total) {
    EXPECT_GE(done, last);
    EXPECT_EQ(total, 3 * kChunk + 9 + 32);
    last = done;
    return true;
  };
  WriteFile(folder_ / "sealed", sealed);
  ASSERT_EQ(
      DecryptFileCommand("sealed", "back", "pass", algorithms_, With(Threaded(), record)).result,
      FileCommandResult::Decrypted);
  EXPECT_EQ(last, sealed.size());
}

// Threads of this process that the chunk pipeline started and that are still running.
int PipelineThreadsNow() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::ifstream(task.path() / "comm") >> name;
    if (name == ChunkRing::kReaderThreadName || name == ChunkRing::kWriterThreadName) {
      ++count;
    }
  }
  return count;
}

TEST_P(LargeInputs, EncryptionReadsAndWritesOnThreadsOfTheirOwnOnlyWhereMoreThanOneIsAllowed) {
  // More chunks than the ring holds, so the reader is still at work at the first report.
  WriteFile(folder_ / "plain", RandomBytes(3 * kChunk + 9, 8));
  // --threads 1, and a run that gives each file one thread, keep encryption on one thread.
  const std::pair<ParallelTuning, int> cases[] = {
      {Threaded(1), 0},
      {{.from = 0, .maxThreads = 1, .rangeBytes = kRange}, 0},
      {Threaded(), 2},
      {Threaded(2), 2},
  };
  for (const auto& [tuning, expected] : cases) {
    SCOPED_TRACE("threads " + std::to_string(tuning.threads) + " max " +
                 std::to_string(tuning.maxThreads));
    int most = 0;
    const auto count = [&most](std::uint64_t, std::uint64_t) {
      most = std::max(most, PipelineThreadsNow());
      return true;
    };
    ASSERT_EQ(EncryptFileCommand("plain", "out", "pass", algorithms_, With(tuning, count)).result,
              FileCommandResult::Encrypted);
    EXPECT_EQ(most, expected);
  }
}

TEST_P(LargeInputs, TextLinesEqualThePlainStream) {
  // Line lengths that put range boundaries inside lines, between them and on empty ones.
  TextLines lines;
  for (std::size_t i = 0; i < 300; ++i) {
    lines.push_back(RandomBytes((i * 37) % 101 + (i % 7 == 0 ? 0 : 1) * (i % 3),
                                static_cast<std::uint32_t>(i)));
  }
  TextLines cipherText;
  EncryptLines(lines, "pass", Cipher(), cipherText);
  cipherText.insert(cipherText.begin() + 250, "abcde");  // malformed: the rest is dropped

  TextLines plain, threaded;
  EXPECT_THROW_MESSAGE(DecryptLinesTuned(cipherText, "pass", Cipher(), plain, Plain()), Exception,
                       "Base64: Incorrect string format");
  EXPECT_THROW_MESSAGE(DecryptLinesTuned(cipherText, "pass", Cipher(), threaded, Threaded(4, 64)),
                       Exception, "Base64: Incorrect string format");
  EXPECT_TRUE(IsWiped(Cipher()));
  ASSERT_EQ(plain.size(), 250u);
  EXPECT_EQ(threaded, plain);
  EXPECT_EQ(plain, TextLines(lines.begin(), lines.begin() + 250));

  cipherText.erase(cipherText.begin() + 250);
  threaded.clear();
  DecryptLinesTuned(cipherText, "pass", Cipher(), threaded, Threaded(5, 16));
  EXPECT_EQ(threaded, lines);
}

NORVANE_FOR_EVERY_CIPHER(LargeInputs);

}  // namespace
}  // namespace norvane::test
