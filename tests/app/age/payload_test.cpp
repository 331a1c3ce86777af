// The chunked payload: sizes around the 64 KiB chunk edges on one and several threads, and
// every way of damaging it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/age/payload.h"
#include "tests/support/age_test_support.h"
#include "tests/support/temp_folder.h"

namespace norvane::age {
namespace {

constexpr char kPassphrase[] = "pässwörd ✓";
constexpr std::size_t kChunk = kChunkBytes;
constexpr std::size_t kSealed = kSealedChunkBytes;

std::size_t HeaderBytes(const std::string& file) {
  return file.find("\n", file.find("\n--- ") + 1) + 1 + kPayloadNonceBytes;
}

TEST(AgePayload, RoundTripsSizesAroundChunkEdgesOnOneAndSeveralThreads) {
  // 4 and 12 chunks fill a batch of one and of three threads exactly.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 4 * kChunk,
        12 * kChunk, 9 * kChunk + 17, 25 * kChunk + 5}) {
    const std::string plaintext =
        norvane::test::RandomBytes(size, static_cast<std::uint32_t>(size));
    for (const unsigned threads : {1u, 3u}) {
      for (const bool armor : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << size << " bytes, " << threads << " threads" << (armor ? ", armored" : ""));
        const std::string file = test::Encrypt(plaintext, kPassphrase, armor, threads);
        if (!armor) {
          // One sealed chunk per started 64 KiB, and one for an empty plaintext.
          const std::size_t chunks = size == 0 ? 1 : (size + kChunk - 1) / kChunk;
          EXPECT_EQ(file.size(), HeaderBytes(file) + size + chunks * kTagBytes);
        }
        // Written with one thread count, read with another, reading ahead on three.
        ReadSettings settings = test::WithThreads(4 - threads);
        settings.readAhead = settings.threads > 1;
        const auto opened = test::Decrypt(file, kPassphrase, settings);
        ASSERT_EQ(opened.result, ReadResult::Opened);
        EXPECT_TRUE(opened.plaintext == plaintext);
      }
    }
  }
}

// A letter of the text at or after at with its case swapped: still Base64, another value.
std::string CaseSwapped(std::string file, std::size_t at) {
  while (!std::isalpha(static_cast<unsigned char>(file[at]))) ++at;
  file[at] = static_cast<char>(file[at] ^ 0x20);
  return file;
}

TEST(AgePayload, EveryDamageIsRefusedAndNothingOfItsBatchIsReleased) {
  const std::string file =
      test::Encrypt(norvane::test::RandomBytes(3 * kChunk + 100, 7), kPassphrase);
  const std::string whole = test::Encrypt(norvane::test::RandomBytes(2 * kChunk, 8), kPassphrase);
  const std::size_t payload = HeaderBytes(file);
  const std::string altered = "Damaged or altered age file: ";
  auto flipped = [&](std::size_t at) {
    std::string copy = file;
    copy[at] = static_cast<char>(copy[at] ^ 0x01);
    return copy;
  };
  const struct {
    const char* what;
    std::string file;
    std::string error;
  } kCases[] = {
      {"version line", flipped(5), "Not an age file"},
      {"header MAC", CaseSwapped(file, file.find("\n--- ") + 5),
       altered + "the header does not match its MAC"},
      {"payload nonce", flipped(payload - 1), altered + "chunk 1 does not authenticate"},
      {"first chunk", flipped(payload + 10), altered + "chunk 1 does not authenticate"},
      {"third chunk's tag", flipped(payload + 3 * kSealed - 1),
       altered + "chunk 3 does not authenticate"},
      {"last chunk", flipped(file.size() - 1), altered + "chunk 4 does not authenticate"},
      {"last chunk removed", file.substr(0, payload + 3 * kSealed),
       altered + "the file ends before its last chunk"},
      {"cut inside a chunk", file.substr(0, payload + kSealed + 1000),
       altered + "chunk 2 does not authenticate"},
      {"cut inside a tag", file.substr(0, payload + 3 * kSealed + 10),
       altered + "the file ends inside a chunk"},
      {"a byte after a short last chunk", file + "x", altered + "chunk 4 does not authenticate"},
      {"a byte after a full last chunk", whole + "x",
       altered + "there is data after the last chunk"},
      {"a chunk after a full last chunk", whole + whole.substr(payload, kSealed),
       altered + "there is data after the last chunk"},
      {"no payload", file.substr(0, payload - 1), altered + "the file ends before its payload"},
      {"no chunk", file.substr(0, payload), altered + "the file ends before its first chunk"},
  };
  for (const auto& c : kCases) {
    for (const unsigned threads : {1u, 4u}) {
      test::StringSource source(c.file);
      test::StringSink sink;
      std::string error = "no error";
      try {
        ReadSettings settings = test::WithThreads(threads);
        settings.readAhead = threads > 1;
        DecryptAge(source, kPassphrase, sink, settings);
      } catch (const Exception& e) {
        error = e.what();
      }
      EXPECT_EQ(error, c.error) << c.what << ", " << threads << " threads";
      // Even one thread opens four chunks a batch, so damage in these files releases nothing.
      EXPECT_EQ(sink.bytes, "") << c.what << ", " << threads << " threads";
    }
  }
}

// The recipient's body is what the passphrase opens: changed, it cannot be told from a wrong
// passphrase, and nothing is read past the header.
TEST(AgePayload, ChangedRecipientBodyReadsAsWrongPassphrase) {
  const std::string file = test::Encrypt("payload", kPassphrase);
  const std::size_t body = file.find('\n', 22) + 1;
  EXPECT_EQ(test::Decrypt(CaseSwapped(file, body), kPassphrase).result,
            ReadResult::IncorrectPassphrase);
}

// A last chunk may be empty only when the whole plaintext is: a file that ends on a full
// chunk followed by an empty last one is refused.
TEST(AgePayload, EmptyLastChunkAfterFullOnesIsRefused) {
  const std::string file = test::Encrypt(std::string(kChunk, 'x'), kPassphrase);
  const std::size_t payload = HeaderBytes(file);
  // A tag-sized piece after the chunk is an empty last chunk, refused for its length alone.
  const std::string crafted = file.substr(0, payload + kSealed) + std::string(kTagBytes, '\0');
  EXPECT_EQ(test::DecryptError(crafted, kPassphrase),
            "Damaged or altered age file: the last chunk is empty");
}

}  // namespace
}  // namespace norvane::age
