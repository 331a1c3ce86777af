// Container jobs on streams against the same jobs on named files, all through the front door:
// the stream, fed through a pipe in pieces of the input's choosing, gives exactly the bytes of
// the files, serial or threaded, for any plaintext, any container and every cipher. A
// container shorter than its check block is "Read beyond end of file" both ways; a wrong
// check block is refused both ways with nothing written; what the stream encrypts is the
// check block and the one-call CBC body, and the stream decrypts it back.
//
// The input, from its end backwards: a flags byte (low three bits: the cipher; bit 3: the
// right check block in front of the container; bit 4: the file commands also on the threaded
// path; bit 5: the portable code instead of the processor extensions), the threaded path's
// thread count and range size, four piece sizes; the rest, from the front, is both the
// plaintext and the container (after the check block when asked for).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "app/age/byte_stream.h"
#include "app/commands/byte_source.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "app/commands/work_pool.h"
#include "fuzz/container_job.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace norvane;

constexpr std::size_t kCheckBlockBytes = 32;
// Past this many pieces the rest goes in one write.
constexpr std::size_t kMaxPieces = 48;

struct Choices {
  std::size_t cipher = 0;
  bool rightCheckBlock = false;
  bool threaded = false;
  bool portable = false;
  ParallelTuning tuning;
  std::array<std::size_t, 4> pieces{};
};

Choices ReadChoices(FuzzedDataProvider& provider, std::size_t components) {
  Choices choices;
  const auto flags = provider.ConsumeIntegral<std::uint8_t>();
  choices.cipher = (flags & 0x07) % components;
  choices.rightCheckBlock = (flags & 0x08) != 0;
  choices.threaded = (flags & 0x10) != 0;
  choices.portable = (flags & 0x20) != 0;
  choices.tuning.from = 0;
  choices.tuning.threads = provider.ConsumeIntegralInRange<unsigned>(1, 3);
  choices.tuning.rangeBytes = 16 * provider.ConsumeIntegralInRange<std::size_t>(16, 512);
  for (auto& piece : choices.pieces) {
    piece = 1 + provider.ConsumeIntegralInRange<std::size_t>(0, 3 * kChunkBytes);
  }
  return choices;
}

// Writes bytes into a pipe in pieces, each one only once the reader has taken all of the one
// before, so that every piece ends a read of its own, however the reader asks.
class PipeFeed {
 public:
  PipeFeed(const std::string& bytes, const std::array<std::size_t, 4>& pieces) {
    int ends[2];
    FUZZ_CHECK(::pipe2(ends, O_CLOEXEC) == 0);
    readEnd_ = ends[0];
    // The first piece goes into the empty pipe here, before the reader begins, so that its
    // first read does not wait for a thread to wake and write: on a virtual machine that wait
    // was the most of a stream's time. Pieces are at most three chunks, which a pipe holds.
    const std::size_t first = std::min(bytes.size(), pieces[0]);
    FUZZ_CHECK(::fcntl(ends[1], F_GETPIPE_SZ) >= static_cast<int>(first));
    FUZZ_CHECK(WriteAll(ends[1], bytes.data(), first));
    if (first == bytes.size()) {
      ::close(ends[1]);
      return;
    }
    // The rest on a thread of the commands' own pool, made once: making a thread for each of
    // the three streams of every input cost more than the commands themselves.
    writer_ = norvane::WorkPool::Shared().Start([this, &bytes, pieces, first, writeEnd = ends[1]] {
      Feed(bytes, pieces, first, writeEnd);
      ::close(writeEnd);
    });
  }
  ~PipeFeed() {
    stop_ = true;
    ::close(readEnd_);
    writer_.Wait();
  }
  PipeFeed(const PipeFeed&) = delete;
  PipeFeed& operator=(const PipeFeed&) = delete;

  int ReadEnd() const noexcept { return readEnd_; }

 private:
  // False once the reader has closed its end.
  static bool WriteAll(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
      const ssize_t put = ::write(fd, data + done, size - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += static_cast<std::size_t>(put);
    }
    return true;
  }

  void Feed(const std::string& bytes, const std::array<std::size_t, 4>& pieces, std::size_t first,
            int fd) {
    // A reader that stops early closes its end; the write then fails instead of killing us.
    // The pool's thread goes back to the commands with its signals as they were.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    Write(bytes, pieces, first, fd);
    // A write into the closed pipe left a SIGPIPE pending here; taken now, it ends nothing.
    const timespec now{};
    while (::sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // The pieces after the first, which is already in the pipe: each once the reader has taken
  // the one before.
  void Write(const std::string& bytes, const std::array<std::size_t, 4>& pieces, std::size_t first,
             int fd) {
    std::size_t done = first;
    for (std::size_t i = 1; done < bytes.size() && !stop_; ++i) {
      for (int waiting = 0; !stop_ && waiting >= 0;) {
        if (::ioctl(fd, FIONREAD, &waiting) != 0) return;
        if (waiting > 0)
          sched_yield();
        else
          waiting = -1;
      }
      const std::size_t piece =
          i + 1 < kMaxPieces ? pieces[i % pieces.size()] : bytes.size() - done;
      const std::size_t size = std::min(bytes.size() - done, piece);
      if (!WriteAll(fd, bytes.data() + done, size)) return;
      done += size;
      // Nothing follows the last piece but the end, which the reader meets in a read of its
      // own anyway: the pipe is closed at once.
    }
  }

  int readEnd_ = -1;
  std::atomic<bool> stop_ = false;
  norvane::WorkPool::Job writer_;
};

// What a command made of its input: the bytes, "refused" for a wrong check block, or the
// message of the InOutError it raised.
struct Made {
  std::string bytes;
  std::optional<std::string> failure;
  bool operator==(const Made&) const = default;
};

// What a stream job writes, as it comes.
class MadeSink final : public age::ByteSink {
 public:
  explicit MadeSink(std::string& bytes) noexcept : bytes_(bytes) {}
  void Write(const std::uint8_t* data, std::size_t size) override {
    bytes_.append(reinterpret_cast<const char*>(data), size);
  }

 private:
  std::string& bytes_;
};

// The stream through the front door, from the pipe to memory.
Made StreamRun(bool encrypt, const std::string& in, const Choices& choices,
               const AlgorithmList& algorithms) {
  Made made;
  MadeSink sink(made.bytes);
  PipeFeed feed(in, choices.pieces);
  FdSource source(platform::FileView(feed.ReadEnd()));
  try {
    const FileCommandOutcome outcome = fuzz::RunContainerJob(
        encrypt, jobs::Endpoint::Source(source), jobs::Endpoint::Sink(sink), algorithms);
    if (outcome.result == FileCommandResult::IncorrectPassphrase) {
      FUZZ_CHECK(!encrypt && made.bytes.empty());
      made.failure = "refused";
    } else {
      FUZZ_CHECK(outcome.result ==
                 (encrypt ? FileCommandResult::Encrypted : FileCommandResult::Decrypted));
    }
  } catch (const InOutError& error) {
    made.failure = error.Message();
  }
  FUZZ_CHECK(fuzz::IsWiped(algorithms.SelectedCipher()));
  return made;
}

Made FileRun(bool encrypt, const std::string& in, const AlgorithmList& algorithms,
             const FileCommandOptions& options) {
  static fuzz::MemoryFile input;
  input.Fill(in);
  const std::string out = fuzz::ScratchFolder() + "/out";
  ::unlink(out.c_str());
  Made made;
  try {
    const FileCommandOutcome outcome =
        fuzz::RunContainerJob(encrypt, input.Name(), out, algorithms, options.parallel);
    if (outcome.result == FileCommandResult::IncorrectPassphrase) {
      made.failure = "refused";
    } else {
      FUZZ_CHECK(outcome.result ==
                 (encrypt ? FileCommandResult::Encrypted : FileCommandResult::Decrypted));
      made.bytes = test::ReadFile(out);
    }
  } catch (const InOutError& error) {
    made.failure = error.Message();
  }
  if (made.failure) FUZZ_CHECK(!test::FileExists(out));
  FUZZ_CHECK(fuzz::IsWiped(algorithms.SelectedCipher()));
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const Choices choices = ReadChoices(provider, fuzz::Components().size());
  const std::string plain = provider.ConsumeRemainingBytesAsString();
  const std::string& checkBlock = fuzz::ContainerCheckBlock(choices.cipher);
  // The plaintext itself where it is the container: no copy of it to allocate.
  const std::string withCheckBlock = choices.rightCheckBlock ? checkBlock + plain : "";
  const std::string& container = choices.rightCheckBlock ? withCheckBlock : plain;
  const AlgorithmList algorithms = fuzz::SelectCipher(choices.cipher, choices.portable);
  TNrv_blockcipher& cipher = algorithms.SelectedCipher();
  FileCommandOptions threaded;
  threaded.parallel = choices.tuning;

  const Made encrypted = StreamRun(true, plain, choices, algorithms);
  FUZZ_CHECK(!encrypted.failure);
  FUZZ_CHECK(encrypted.bytes == checkBlock + fuzz::OneCallBody(cipher, plain));
  FUZZ_CHECK(FileRun(true, plain, algorithms, {}) == encrypted);
  if (choices.threaded) FUZZ_CHECK(FileRun(true, plain, algorithms, threaded) == encrypted);
  const Made back = StreamRun(false, encrypted.bytes, choices, algorithms);
  FUZZ_CHECK(!back.failure && back.bytes == plain);

  const Made decrypted = StreamRun(false, container, choices, algorithms);
  if (container.size() < kCheckBlockBytes) {
    FUZZ_CHECK(decrypted.failure == "Read beyond end of file");
  } else if (container.compare(0, kCheckBlockBytes, checkBlock) != 0) {
    FUZZ_CHECK(decrypted.failure == "refused");
  } else {
    FUZZ_CHECK(!decrypted.failure && decrypted.bytes.size() + kCheckBlockBytes == container.size());
  }
  FUZZ_CHECK(FileRun(false, container, algorithms, {}) == decrypted);
  if (choices.threaded) FUZZ_CHECK(FileRun(false, container, algorithms, threaded) == decrypted);
  return 0;
}
