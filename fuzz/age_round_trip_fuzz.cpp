// AgeWriter against the front door's decrypt job: any plaintext, handed to the writer in
// pieces of any size, binary or armored, reads back whole; and the file cut short anywhere, or
// with any one bit flipped, is refused with nothing given to the sink. The writer is called
// here rather than through an encrypt job, which hands it pieces of its own reading size and
// so could not reach the pieces the input picks. Every cut and flip cannot be tried per
// input, so the input picks a few, and to them come the cuts at the edges of the payload:
// before its nonce, before its first chunk, after each full chunk, before the last byte.
//
// The only change that may still open is the armor's last line end cut away; it must then
// give the whole plaintext back.
//
// The input, from its end backwards: a flags byte (bit 0: armor; 1: writer on two threads;
// 2: reader on two threads and reading ahead; 3: the writer's plaintext digest, checked
// against the reader's), four piece sizes, three cuts and three flips; the rest, from the
// front, is the plaintext. The files are written at work factor 1; the writer draws its salt,
// file key and nonce at random, but no cut or flip depends on their values: the header has
// the same length and layout for any of them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/age/age_writer.h"
#include "app/age/payload.h"
#include "fuzz/age_fuzz_support.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace norvane;

constexpr char kPassphrase[] = "fuzz";
constexpr std::size_t kTries = 3;
// Past this many pieces the rest of the plaintext goes in one.
constexpr std::size_t kMaxPieces = 64;

struct Choices {
  bool armor = false;
  bool writerThreads = false;
  bool readerThreads = false;
  bool digest = false;
  std::array<std::size_t, 4> pieces{};
  std::array<std::uint32_t, kTries> cuts{};
  std::array<std::uint32_t, kTries> flips{};
};

Choices ReadChoices(FuzzedDataProvider& provider) {
  Choices choices;
  const auto flags = provider.ConsumeIntegral<std::uint8_t>();
  choices.armor = (flags & 1) != 0;
  choices.writerThreads = (flags & 2) != 0;
  choices.readerThreads = (flags & 4) != 0;
  choices.digest = (flags & 8) != 0;
  for (auto& piece : choices.pieces) piece = 1 + provider.ConsumeIntegral<std::uint16_t>();
  for (auto& cut : choices.cuts) cut = provider.ConsumeIntegral<std::uint32_t>();
  for (auto& flip : choices.flips) flip = provider.ConsumeIntegral<std::uint32_t>();
  return choices;
}

struct Written {
  std::string file;
  age::PlaintextDigest digest{};
};

Written Write(const std::string& plain, const Choices& choices) {
  age::WriteSettings settings;
  settings.workFactor = 1;
  settings.armor = choices.armor;
  settings.threads = choices.writerThreads ? 2 : 1;
  settings.digest = choices.digest;
  fuzz::StringSink sink;
  age::AgeWriter writer(sink, kPassphrase, settings);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain.data());
  std::size_t done = 0;
  for (std::size_t i = 0; done < plain.size(); ++i) {
    const std::size_t piece =
        i + 1 < kMaxPieces ? choices.pieces[i % choices.pieces.size()] : plain.size() - done;
    const std::size_t take = std::min(piece, plain.size() - done);
    writer.Write(bytes + done, take);
    done += take;
  }
  writer.Finish();
  return {std::move(sink.bytes), writer.PlaintextDigest()};
}

// Where the binary file's payload starts: after the MAC line and its line end.
std::size_t PayloadStart(const std::string& file) {
  const std::size_t mac = file.find("\n--- ");
  FUZZ_CHECK(mac != std::string::npos);
  const std::size_t end = file.find('\n', mac + 1);
  FUZZ_CHECK(end != std::string::npos);
  return end + 1;
}

// The cuts at the payload's edges, as lengths the file is cut to.
std::vector<std::size_t> EdgeCuts(const std::string& file, bool armor) {
  std::vector<std::size_t> cuts = {0, file.size() - 1};
  if (armor) return cuts;
  const std::size_t payload = PayloadStart(file);
  const std::size_t chunks = payload + age::kPayloadNonceBytes;
  cuts.push_back(payload);
  cuts.push_back(chunks);
  for (std::size_t end = chunks + age::kSealedChunkBytes; end < file.size();
       end += age::kSealedChunkBytes) {
    cuts.push_back(end);
  }
  return cuts;
}

const jobs::JobPassphrase& Passphrase() {
  static const jobs::JobPassphrase passphrase = fuzz::AgePassphrase(kPassphrase);
  return passphrase;
}

jobs::JobOptions QuickReading() {
  jobs::JobOptions options;
  options.maxWorkFactor = 9;  // the most one flipped bit of "1" can ask for
  options.parallel.threads = 1;
  return options;
}

// The whole file decrypted through the front door, its plaintext and, when the writer took
// one, its digest checked. A job reads ahead only from a named regular file, so the reading on
// two threads goes from a file, the others from memory; all into memory.
void ReadBack(const std::string& file, const std::string& plain,
              const age::PlaintextDigest& writtenDigest, const Choices& choices) {
  static const test::TempFolder folder;
  jobs::JobOptions options = QuickReading();
  age::PlaintextDigest digest{};
  if (choices.digest) options.plaintextDigest = &digest;
  fuzz::BytesSource source(file);
  jobs::Endpoint in = jobs::Endpoint::Source(source);
  if (choices.readerThreads) {
    // Any size is read on both threads.
    options.parallel.threads = 2;
    options.parallel.from = 0;
    test::WriteFile(folder / "written.age", file);
    in = jobs::Endpoint::Named(folder / "written.age");
  }
  const fuzz::AgeReading reading = fuzz::ReadAge(in, Passphrase(), options);
  FUZZ_CHECK(reading.outcome == fuzz::AgeOutcome::Opened);
  FUZZ_CHECK(reading.released == plain);
  if (choices.digest) FUZZ_CHECK(digest == writtenDigest);
}

void CheckRefused(const std::string& changed, const std::string& plain, bool lastLineEndCut) {
  const fuzz::AgeReading reading = fuzz::ReadAge(changed, Passphrase(), QuickReading());
  if (lastLineEndCut && reading.outcome == fuzz::AgeOutcome::Opened) {
    FUZZ_CHECK(reading.released == plain);
    return;
  }
  FUZZ_CHECK(reading.outcome != fuzz::AgeOutcome::Opened);
  FUZZ_CHECK(reading.released.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const Choices choices = ReadChoices(provider);
  const std::string plain = provider.ConsumeRemainingBytesAsString();
  const Written written = Write(plain, choices);
  const std::string& file = written.file;

  ReadBack(file, plain, written.digest, choices);

  // Both forms end in a line end or the payload's last tag, so a cut that opens can only be
  // the armor's final LF.
  std::vector<std::size_t> cuts = EdgeCuts(file, choices.armor);
  for (const std::uint32_t cut : choices.cuts) cuts.push_back(cut % file.size());
  for (const std::size_t cut : cuts) {
    CheckRefused(file.substr(0, cut), plain, choices.armor && cut + 1 == file.size());
  }
  for (const std::uint32_t flip : choices.flips) {
    const std::uint64_t bit = flip % (std::uint64_t{8} * file.size());
    std::string changed = file;
    changed[bit / 8] = static_cast<char>(changed[bit / 8] ^ (1 << (bit % 8)));
    CheckRefused(changed, plain, false);
  }
  return 0;
}
