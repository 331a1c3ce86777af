// The file commands when the world changes under them: the input shrinks or grows, a read
// fails half way, the out folder goes away or turns read-only. Each ends in a result made of
// what was read, or in a clear error that leaves the input, an existing output and the out
// folder exactly as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "tests/reliability/faults.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/reference_modes.h"

namespace norvane::test {
namespace {

constexpr std::size_t kChunk = 8192;
constexpr std::size_t kPlainSize = 5 * kChunk + 123;
const std::string kPass = "pass";

class Faults : public PerCipher {
 protected:
  void SetUp() override {
    PerCipher::SetUp();
    plain_ = RandomBytes(kPlainSize, 21);
    WriteFile(folder_ / "plain", plain_);
    sealed_ = ReferenceContainer(Cipher(), kPass, plain_);
    WriteFile(folder_ / "sealed", sealed_);
    ::mkdir((folder_ / "out").c_str(), 0777);
    WriteFile(folder_ / "out/existing", "precious");
  }

  // Runs the command with action called once, at the first progress report (after the check
  // block when decrypting, after the first chunk when encrypting).
  FileCommandOutcome RunWithFault(bool encrypt, const std::string& out,
                                  const std::function<void()>& action) {
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    bool done = false;
    options.progress = [&](std::uint64_t, std::uint64_t) {
      if (!done) action();
      done = true;
      return true;
    };
    return encrypt ? EncryptFileCommand("plain", out, kPass, algorithms_, options)
                   : DecryptFileCommand("sealed", out, kPass, algorithms_, options);
  }

  // The input of each direction still holds what it held, and so does the existing output.
  void ExpectNothingLost() {
    EXPECT_TRUE(ReadFile(folder_ / "plain") == plain_);
    EXPECT_TRUE(ReadFile(folder_ / "sealed") == sealed_);
    EXPECT_EQ(ReadFile(folder_ / "out/existing"), "precious");
    EXPECT_EQ(Entries("out"), (std::set<std::string>{"existing"}));
    EXPECT_TRUE(IsWiped(Cipher()));
  }

  std::set<std::string> Entries(const std::string& sub) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_ / sub)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

  std::string plain_, sealed_;
};

TEST_P(Faults, InputCutShortDuringEncryptionGivesTheContainerOfWhatWasRead) {
  // The first chunk is in hand when the file is cut; later reads see only what is left.
  for (std::size_t cut : {std::size_t{0}, std::size_t{5000}, kChunk, kChunk + 1, 3 * kChunk + 7}) {
    SCOPED_TRACE("cut to " + std::to_string(cut));
    WriteFile(folder_ / "plain", plain_);
    const auto outcome = RunWithFault(true, "out/sealed", [&] {
      ASSERT_EQ(::truncate((folder_ / "plain").c_str(), static_cast<off_t>(cut)), 0);
    });
    EXPECT_EQ(outcome.result, FileCommandResult::Encrypted);
    const std::string read = plain_.substr(0, std::max(cut, kChunk));
    EXPECT_TRUE(ReadFile(folder_ / "out/sealed") == ReferenceContainer(Cipher(), kPass, read));
    EXPECT_TRUE(IsWiped(Cipher()));
  }
}

TEST_P(Faults, ContainerCutShortDuringDecryptionGivesThePlaintextOfWhatWasRead) {
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, kChunk, 2 * kChunk + 9}) {
    SCOPED_TRACE("cut to 32 + " + std::to_string(cut));
    WriteFile(folder_ / "sealed", sealed_);
    const auto outcome = RunWithFault(false, "out/plain", [&] {
      ASSERT_EQ(::truncate((folder_ / "sealed").c_str(), static_cast<off_t>(32 + cut)), 0);
    });
    EXPECT_EQ(outcome.result, FileCommandResult::Decrypted);
    const std::string back = ReadFile(folder_ / "out/plain");
    EXPECT_EQ(back.size(), cut);
    EXPECT_TRUE(StartsWithWholeBlocksOf(back, plain_, BlockBytes()));
  }
}

TEST_P(Faults, InputGrowingDuringTheCommandIsReadToItsNewEnd) {
  const std::string more = RandomBytes(kChunk + 77, 3);
  const auto append = [&more](const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    ::close(fd);
  };
  ASSERT_EQ(RunWithFault(true, "out/sealed", [&] { append(folder_ / "plain"); }).result,
            FileCommandResult::Encrypted);
  EXPECT_TRUE(ReadFile(folder_ / "out/sealed") ==
              ReferenceContainer(Cipher(), kPass, plain_ + more));

  ASSERT_EQ(RunWithFault(false, "out/plain", [&] { append(folder_ / "sealed"); }).result,
            FileCommandResult::Decrypted);
  const std::string back = ReadFile(folder_ / "out/plain");
  ASSERT_EQ(back.size(), plain_.size() + more.size());
  // Bytes appended to a container are no ciphertext of anything, but the plaintext before
  // them is there, up to the container's last whole block.
  EXPECT_TRUE(StartsWithWholeBlocksOf(back.substr(0, plain_.size()), plain_, BlockBytes()));
}

TEST_P(Faults, ReadFailingHalfWayIsAnErrorThatLeavesNothing) {
  for (bool encrypt : {true, false}) {
    SCOPED_TRACE(encrypt ? "encrypt" : "decrypt");
    const std::string input = folder_ / (encrypt ? "plain" : "sealed");
    for (const std::string out : {"out/existing", "out/new"}) {
      // The input's descriptor now reads a folder, which every read refuses (EISDIR).
      EXPECT_EQ(MessageOf([&] {
                  RunWithFault(encrypt, out, [&] {
                    ReplaceDescriptor(DescriptorOf(input), folder_.Path(), O_RDONLY);
                  });
                }),
                "I/O error 21");
      ExpectNothingLost();
    }
  }
}

TEST_P(Faults, FileWhoseEveryReadFailsIsAnErrorThatLeavesNothing) {
  // Opens like a file of size 0; reading it at offset 0 fails with EIO.
  FileCommandOptions options;
  options.baseFolder = folder_.Path();
  for (const auto command : {EncryptFileCommand, DecryptFileCommand}) {
    EXPECT_EQ(
        MessageOf([&] { command("/proc/self/mem", "out/existing", kPass, algorithms_, options); }),
        "I/O error 5");
    ExpectNothingLost();
  }
}

TEST_P(Faults, OutFolderRemovedDuringTheCommandIsAnErrorThatLeavesTheInput) {
  for (bool encrypt : {true, false}) {
    SCOPED_TRACE(encrypt ? "encrypt" : "decrypt");
    ::mkdir((folder_ / "gone").c_str(), 0777);
    EXPECT_EQ(MessageOf([&] {
                RunWithFault(encrypt, "gone/result",
                             [&] { std::filesystem::remove_all(folder_ / "gone"); });
              }),
              "File not found");
    EXPECT_FALSE(FileExists(folder_ / "gone"));
    ExpectNothingLost();
  }
}

TEST_P(Faults, OutFolderMadeReadOnlyDuringTheCommandIsAnErrorThatLeavesNothing) {
  // As root the child becomes nobody, since permission bits do not bind root.
  const std::string report = InChild(
      [&] {
        std::string messages;
        for (bool encrypt : {true, false}) {
          for (const std::string out : {"out/existing", "out/new"}) {
            ::chmod((folder_ / "out").c_str(), 0777);
            messages += MessageOf([&] {
              RunWithFault(encrypt, out, [&] { ::chmod((folder_ / "out").c_str(), 0555); });
            });
            messages += ";";
          }
        }
        return messages;
      },
      true, folder_.Path());
  EXPECT_EQ(report, "File access denied;File access denied;File access denied;File access denied;");
  ExpectNothingLost();
}

TEST_P(Faults, PipeThatClosesEndsTheInput) {
  const std::string fifo = folder_ / "feed";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (bool encrypt : {true, false}) {
    SCOPED_TRACE(encrypt ? "encrypt" : "decrypt");
    // Held open for writing by the test, so the command reads what is in the pipe and then
    // waits until the writer closes it: at the first progress report.
    const int writer = ::open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    const std::string fed = encrypt ? plain_.substr(0, 20000) : sealed_.substr(0, 32 + 20000);
    ASSERT_EQ(::write(writer, fed.data(), fed.size()), static_cast<ssize_t>(fed.size()));
    FileCommandOptions options;
    options.baseFolder = folder_.Path();
    int writerOpen = writer;
    options.progress = [&writerOpen](std::uint64_t, std::uint64_t total) {
      EXPECT_EQ(total, 0u);  // a pipe's size is not known in advance
      if (writerOpen >= 0) ::close(writerOpen);
      writerOpen = -1;
      return true;
    };
    const auto outcome =
        encrypt ? EncryptFileCommand("feed", "out/result", kPass, algorithms_, options)
                : DecryptFileCommand("feed", "out/result", kPass, algorithms_, options);
    EXPECT_EQ(outcome.message, encrypt ? "File encrypted" : "File decrypted");
    EXPECT_TRUE(ReadFile(folder_ / "out/result") ==
                (encrypt ? ReferenceContainer(Cipher(), kPass, fed) : plain_.substr(0, 20000)));
  }
}

TEST_P(Faults, PipeWhoseWriterComesLaterIsReadWhole) {
  const std::string fifo = folder_ / "late";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string fed = plain_.substr(0, 30000);
  // The writer connects only after the command has started to open the pipe; the command must
  // wait for it instead of taking the pipe for an empty file.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Non-blocking, retried for a while: with no reader the open fails instead of hanging the
    // test when the command has already given up on the pipe.
    int fd = -1;
    for (int attempt = 0; attempt < 500 && fd < 0; ++attempt) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, 0);
    EXPECT_EQ(::write(fd, fed.data(), fed.size()), static_cast<ssize_t>(fed.size()));
    ::close(fd);
  });
  FileCommandOptions options;
  options.baseFolder = folder_.Path();
  const auto outcome = EncryptFileCommand("late", "out/result", kPass, algorithms_, options);
  writer.join();
  EXPECT_EQ(outcome.message, "File encrypted");
  EXPECT_TRUE(ReadFile(folder_ / "out/result") == ReferenceContainer(Cipher(), kPass, fed));
}

NORVANE_FOR_EVERY_CIPHER(Faults);

}  // namespace
}  // namespace norvane::test
