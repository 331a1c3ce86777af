// The buffers that carried plaintext through a command are overwritten before they are
// released, as the cipher components are (key_hygiene_test).
#include <new>

#include <gtest/gtest.h>

#include "app/commands/file_commands.h"
#include "crypto/secret_bytes.h"
#include "tests/reliability/released_memory_recorder.h"
#include "tests/support/cipher_fixture.h"

namespace norvane::test {
namespace {

class BufferWipe : public PerCipher {};

TEST_P(BufferWipe, ChunkBuffersAreOverwrittenBeforeTheyAreReleased) {
  WriteFile(folder_ / "plain", RandomBytes(300000, 9));
  FileCommandOptions options;
  options.baseFolder = folder_.Path();
  // Encryption works in one buffer on the stack (SecretBytes::Fixed below); decryption's
  // chunks go through the reading and writing threads, even for this small file.
  ASSERT_EQ(EncryptFileCommand("plain", "sealed", "pass", algorithms_, options).result,
            FileCommandResult::Encrypted);
  options.parallel = {.from = 0, .threads = 2, .rangeBytes = 4096};
  ReleasedMemoryRecorder::Start(16384);
  const auto outcome = DecryptFileCommand("sealed", "back", "pass", algorithms_, options);
  const auto blocks = ReleasedMemoryRecorder::Stop();
  ASSERT_EQ(outcome.result, FileCommandResult::Decrypted);
  ASSERT_FALSE(blocks.empty()) << "no chunk buffer was released";
  for (const auto& block : blocks) EXPECT_TRUE(block.wiped) << block.size << " bytes";
  EXPECT_TRUE(ReadFile(folder_ / "back") == ReadFile(folder_ / "plain"));
}

TEST(FixedSecretBytes, IsOverwrittenWhenItEnds) {
  // The plain loop's 8192-byte buffer lives on the stack: its own storage is looked at.
  using Buffer = SecretBytes::Fixed<8192>;
  alignas(Buffer) unsigned char storage[sizeof(Buffer)];
  auto* buffer = new (storage) Buffer;
  std::fill(buffer->Data(), buffer->Data() + buffer->Size(), 0x5A);
  buffer->~Buffer();
  EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage),
                          [](unsigned char b) { return b == 0xFF; }));
}

INSTANTIATE_TEST_SUITE_P(OneCipher, BufferWipe, ::testing::Values(std::size_t{0}), CipherName);

}  // namespace
}  // namespace norvane::test
