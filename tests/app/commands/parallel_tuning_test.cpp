// The default thread count for decryption: enough threads for the cipher to keep pace with
// its consumer, and no more.
#include <gtest/gtest.h>

#include "app/commands/parallel_decryption.h"
#include "tests/support/cipher_fixture.h"

namespace norvane::test {
namespace {

TEST(ThreadsToKeepPace, SmallestCountThatKeepsUp) {
  struct Row {
    double thread, consumer;
    unsigned limit, threads;
  };
  const Row rows[] = {
      {5.8e9, 2.5e9, 16, 1},    // faster than the writer on its own
      {2.5e9, 2.5e9, 16, 1},    // exactly as fast
      {2.4e9, 2.5e9, 16, 2},    // a little slower
      {0.4e9, 2.5e9, 16, 7},    // 7 x 0.4 reaches 2.5, 6 x 0.4 does not
      {0.14e9, 2.5e9, 16, 16},  // would want 18
      {0.14e9, 2.5e9, 0, 1},    // a limit of 0 still leaves the calling thread
      {0.0, 2.5e9, 8, 8},       // no measurement: the limit
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ThreadsToKeepPace(r.thread, r.consumer, r.limit), r.threads)
        << r.thread << " against " << r.consumer << " up to " << r.limit;
  }
}

class DecryptionThreadCount : public PerCipher {};

TEST_P(DecryptionThreadCount, ExplicitCountsStandAndTheDefaultStaysWithinItsLimit) {
  Cipher().InitFromPassphrase("pass");
  for (const unsigned threads : {1u, 3u, 32u}) {
    EXPECT_EQ(DecryptionThreads(Cipher(), &TNrv_blockcipher::DecryptCFB, {.threads = threads},
                                kTextConsumerBytesPerSecond),
              threads);
  }
  for (const unsigned limit : {1u, 2u, 5u}) {
    const unsigned chosen = DecryptionThreads(Cipher(), &TNrv_blockcipher::DecryptCFB,
                                              {.maxThreads = limit}, kTextConsumerBytesPerSecond);
    EXPECT_GE(chosen, 1u);
    EXPECT_LE(chosen, limit);
  }
  // A consumer no cipher can keep up with takes every thread allowed, one that any cipher
  // outruns takes one.
  EXPECT_EQ(DecryptionThreads(Cipher(), &TNrv_blockcipher::DecryptCBC, {.maxThreads = 6}, 1e15),
            6u);
  EXPECT_EQ(DecryptionThreads(Cipher(), &TNrv_blockcipher::DecryptCBC, {.maxThreads = 6}, 1.0), 1u);
  // Measuring leaves the register where keying put it.
  std::vector<std::uint8_t> iv(Cipher().IVView().begin(), Cipher().IVView().end());
  EXPECT_TRUE(std::equal(iv.begin(), iv.end(), Cipher().RegisterView().begin()));
  Cipher().Wipe();
}

NORVANE_FOR_EVERY_CIPHER(DecryptionThreadCount);

}  // namespace
}  // namespace norvane::test
