#include "app/commands/container_stream.h"

#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/errors.h"
#include "crypto/secret_bytes.h"
#include "crypto/sha1.h"

namespace norvane {

std::int32_t ContainerKeySize(const TNrv_blockcipher& cipher) {
  return cipher.MaxKeySize() > 255 ? 256 : cipher.MaxKeySize();
}

void KeyForContainer(std::string_view passphrase, TNrv_blockcipher& cipher, std::uint8_t* keyBlock,
                     std::uint8_t* checkBlock) {
  // The key block: the SHA-1 digest of the passphrase followed by twelve 0xFF bytes.
  SecureFill(keyBlock, kKeyBlockBytes, 0xFF);
  TNrv_sha1 hash;
  hash.Init();
  hash.UpdateString(passphrase);
  hash.Final(keyBlock);
  cipher.Init(keyBlock, ContainerKeySize(cipher));
  cipher.EncryptCBC(keyBlock, checkBlock, kKeyBlockBytes);
  cipher.Reset();
}

bool EqualBlocks(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) noexcept {
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < size; ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

FdSource CancellableSource(platform::FileView fd, ProgressReport& progress) {
  return FdSource(fd, [&progress] { progress.Advance(0); });
}

std::size_t ReadChunk(platform::FileView fd, std::uint8_t* data, std::size_t size,
                      ProgressReport& progress) {
  return CancellableSource(fd, progress).Read(data, size);
}

void TransformSerially(Direction direction, TNrv_blockcipher& cipher, ByteSource& in,
                       const ByteSink& sink, ProgressReport& progress,
                       std::span<std::uint8_t> buffer) {
  const auto size = static_cast<std::int32_t>(buffer.size());
  for (;;) {
    const auto got = static_cast<std::int32_t>(in.Read(buffer.data(), buffer.size()));
    if (direction == Direction::Encrypt) {
      cipher.EncryptCBC(buffer.data(), buffer.data(), got);
    } else {
      cipher.DecryptCBC(buffer.data(), buffer.data(), got);
    }
    sink(buffer.data(), static_cast<std::size_t>(got));
    progress.Advance(static_cast<std::uint64_t>(got));
    if (got < size) break;
  }
}

void TransformSerially(Direction direction, TNrv_blockcipher& cipher, ByteSource& in,
                       const ByteSink& sink, ProgressReport& progress) {
  SecretBytes::Fixed<kChunkBytes> buffer;
  TransformSerially(direction, cipher, in, sink, progress, {buffer.Data(), kChunkBytes});
}

void EncryptStream(ByteSource& in, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress) {
  SecretBytes::Fixed<kKeyBlockBytes> keyBlock, checkBlock;
  WipeOnExit wipe(cipher);
  KeyForContainer(passphrase, cipher, keyBlock.Data(), checkBlock.Data());
  sink(checkBlock.Data(), kKeyBlockBytes);
  ProgressReport report(progress, 0);
  TransformSerially(Direction::Encrypt, cipher, in, sink, report);
}

void ReadCheckBlock(ByteSource& in, std::uint8_t* stored) {
  if (in.Read(stored, kKeyBlockBytes) != kKeyBlockBytes) {
    throw InOutError::ReadBeyondEndOfFile();
  }
}

void ReadCheckBlock(platform::FileView inFd, std::uint8_t* stored, ProgressReport& progress) {
  FdSource in = CancellableSource(inFd, progress);
  ReadCheckBlock(in, stored);
}

bool DecryptAfterCheckBlock(const std::uint8_t* stored, ByteSource& in, const ByteSink& sink,
                            std::string_view passphrase, TNrv_blockcipher& cipher,
                            ProgressReport& progress) {
  SecretBytes::Fixed<kKeyBlockBytes> keyBlock, checkBlock;
  WipeOnExit wipe(cipher);
  KeyForContainer(passphrase, cipher, keyBlock.Data(), checkBlock.Data());
  if (!EqualBlocks(stored, checkBlock.Data(), kKeyBlockBytes)) return false;
  progress.Advance(kKeyBlockBytes);
  TransformSerially(Direction::Decrypt, cipher, in, sink, progress);
  return true;
}

bool DecryptStream(ByteSource& in, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress) {
  WipeOnExit wipe(cipher);
  ProgressReport report(progress, 0);
  SecretBytes::Fixed<kKeyBlockBytes> stored;
  ReadCheckBlock(in, stored.Data());
  return DecryptAfterCheckBlock(stored.Data(), in, sink, passphrase, cipher, report);
}

// A descriptor read as the commands read it: an interrupted wait asks the callback.
void EncryptStream(platform::FileView inFd, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress) {
  ProgressReport cancel(progress, 0);
  FdSource in = CancellableSource(inFd, cancel);
  EncryptStream(in, sink, passphrase, cipher, progress);
}

bool DecryptStream(platform::FileView inFd, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress) {
  ProgressReport cancel(progress, 0);
  FdSource in = CancellableSource(inFd, cancel);
  return DecryptStream(in, sink, passphrase, cipher, progress);
}

}  // namespace norvane
