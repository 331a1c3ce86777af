// DecryptFileCommand over any container bytes. Shorter than the check block is "Read beyond
// end of file"; a check block that does not match is refused with nothing written; one that
// matches (the fuzzer may ask for the right one) decrypts, and encrypting the result gives the
// very container back, equal to the check block of its definition and the body of one CBC call.
// Asked to, the same commands run through the overlapped, threaded path with a thread count and
// range size of the input's choosing, and must give the same bytes.
//
// The input: a flags byte (top bit: the right check block in front of the rest; next: also
// the threaded path; next: the portable code instead of the processor extensions; low three
// bits: the cipher), a thread count byte, two bytes of range size in 16-byte units, then the
// container or the rest after the check block. The container is read from memory; the results
// are written, through the commands' usual temporary file and rename, to a memory file system,
// where flushing costs nothing.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "fuzz/container_job.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace norvane;

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kCheckBlockBytes = 32;
constexpr unsigned kMaxFuzzedThreads = 4;
constexpr std::size_t kMaxRangeUnits = 512;  // ranges up to 8 KiB
constexpr std::size_t kMaxChunks = 4;

struct Choices {
  bool rightCheckBlock = false;
  bool threaded = false;
  bool portable = false;
  std::size_t cipher = 0;
  ParallelTuning tuning;
};

Choices ReadChoices(const std::uint8_t* header, std::size_t body, std::size_t components) {
  Choices choices;
  choices.rightCheckBlock = (header[0] & 0x80) != 0;
  choices.threaded = (header[0] & 0x40) != 0;
  choices.portable = (header[0] & 0x20) != 0;
  choices.cipher = (header[0] & 0x07) % components;
  // The threaded run: every body takes the overlapped path, in chunks of 4 ranges per thread.
  choices.tuning.from = 0;
  choices.tuning.threads = 1 + header[1] % kMaxFuzzedThreads;
  const std::size_t units = (std::size_t{header[2]} << 8 | header[3]) % kMaxRangeUnits;
  // Ranges no smaller than a body of kMaxChunks chunks needs: every chunk costs the threads a
  // round of hand-overs, and small bodies show the same edges with small ranges.
  const std::size_t chunkRanges = kRangesPerThread * choices.tuning.threads;
  const std::size_t floorUnits =
      (body / 16 + kMaxChunks * chunkRanges - 1) / (kMaxChunks * chunkRanges);
  choices.tuning.rangeBytes = 16 * std::max(1 + units, floorUnits);
  return choices;
}

FileCommandResult Decrypt(const std::string& in, const std::string& out,
                          const AlgorithmList& algorithms, const FileCommandOptions& options = {}) {
  ::unlink(out.c_str());
  return fuzz::RunContainerJob(false, in, out, algorithms, options.parallel).result;
}

FileCommandResult Encrypt(const std::string& in, const std::string& out,
                          const AlgorithmList& algorithms, const FileCommandOptions& options = {}) {
  ::unlink(out.c_str());
  return fuzz::RunContainerJob(true, in, out, algorithms, options.parallel).result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHeaderBytes) return 0;
  const Choices choices = ReadChoices(data, size - kHeaderBytes, fuzz::Components().size());
  // Made in one copy of the input's bytes: every allocation is a fresh block under the
  // address sanitizer's quarantine, with its pages to fault in.
  const std::string container = [&] {
    std::string made = choices.rightCheckBlock ? fuzz::ContainerCheckBlock(choices.cipher) : "";
    made.append(reinterpret_cast<const char*>(data) + kHeaderBytes, size - kHeaderBytes);
    return made;
  }();
  static fuzz::MemoryFile in;
  in.Fill(container);
  const std::string& folder = fuzz::ScratchFolder();
  const std::string out = folder + "/plain", again = folder + "/again";
  const AlgorithmList algorithms = fuzz::SelectCipher(choices.cipher, choices.portable);
  TNrv_blockcipher& cipher = algorithms.SelectedCipher();
  FileCommandOptions threaded;
  threaded.parallel = choices.tuning;

  ::unlink(out.c_str());
  try {
    const FileCommandOutcome outcome = fuzz::RunContainerJob(false, in.Name(), out, algorithms);
    FUZZ_CHECK(container.size() >= kCheckBlockBytes);
    FUZZ_CHECK(fuzz::IsWiped(cipher));
    FUZZ_CHECK(outcome.message == FileCommandMessage(outcome.result));
    if (container.compare(0, kCheckBlockBytes, fuzz::ContainerCheckBlock(choices.cipher)) != 0) {
      FUZZ_CHECK(outcome.result == FileCommandResult::IncorrectPassphrase);
      FUZZ_CHECK(!test::FileExists(out));
      return 0;
    }
    FUZZ_CHECK(outcome.result == FileCommandResult::Decrypted);
    const std::string plain = test::ReadFile(out);
    FUZZ_CHECK(plain.size() + kCheckBlockBytes == container.size());
    if (choices.threaded) {
      FUZZ_CHECK(Decrypt(in.Name(), again, algorithms, threaded) == FileCommandResult::Decrypted);
      FUZZ_CHECK(fuzz::IsWiped(cipher));
      FUZZ_CHECK(test::ReadFile(again) == plain);
      FUZZ_CHECK(Encrypt(out, again, algorithms, threaded) == FileCommandResult::Encrypted);
      FUZZ_CHECK(fuzz::IsWiped(cipher));
      FUZZ_CHECK(test::ReadFile(again) == container);
    }
    FUZZ_CHECK(Encrypt(out, again, algorithms) == FileCommandResult::Encrypted);
    FUZZ_CHECK(fuzz::IsWiped(cipher));
    FUZZ_CHECK(test::ReadFile(again) == container);
    FUZZ_CHECK(fuzz::ContainerCheckBlock(choices.cipher) + fuzz::OneCallBody(cipher, plain) ==
               container);
  } catch (const InOutError& error) {
    FUZZ_CHECK(container.size() < kCheckBlockBytes);
    FUZZ_CHECK(error.Message() == "Read beyond end of file");
    FUZZ_CHECK(!test::FileExists(out));
    FUZZ_CHECK(fuzz::IsWiped(cipher));
  }
  return 0;
}
