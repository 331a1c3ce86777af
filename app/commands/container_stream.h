#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "app/commands/byte_source.h"
#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "crypto/blockcipher.h"
#include "platform/file.h"

namespace norvane {

// The pieces of the container that the file commands and the stream commands share: keying,
// the check block, and the body in 8192-byte chunks.

inline constexpr std::size_t kKeyBlockBytes = 32;  // the key block and the check block
inline constexpr std::int32_t kChunkBytes = 8192;

enum class Direction { Encrypt, Decrypt };

// Ciphers that take 256 bits or more are keyed with the whole 32-byte key block, the others
// with as much of it as they take.
std::int32_t ContainerKeySize(const TNrv_blockcipher& cipher);

// Fills the key block from the passphrase, keys cipher with it and writes the check block
// that begins every container of that passphrase and cipher. The chaining register is back
// at the IV afterwards, ready for the body.
void KeyForContainer(std::string_view passphrase, TNrv_blockcipher& cipher, std::uint8_t* keyBlock,
                     std::uint8_t* checkBlock);

// Every byte compared, whatever the first difference, so the time taken says nothing about
// where it is.
bool EqualBlocks(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) noexcept;

// Input bytes consumed so far, passed to the command's callback after every chunk; a callback
// that returns false cancels with OperationCancelled.
class ProgressReport {
 public:
  ProgressReport(const ProgressCallback& callback, std::uint64_t total)
      : callback_(callback), total_(total) {}

  void Advance(std::uint64_t bytes) {
    done_ += bytes;
    if (callback_ && !callback_(done_, total_)) throw OperationCancelled();
  }

 private:
  const ProgressCallback& callback_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
};

// Where the transformed bytes go.
using ByteSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

// Reads until size bytes have arrived or the input ends, like ReadFully, but a signal that
// interrupts a read waiting for input asks the progress callback whether to go on, so a
// cancel reaches a command that waits on a pipe or a terminal.
std::size_t ReadChunk(platform::FileView fd, std::uint8_t* data, std::size_t size,
                      ProgressReport& progress);

// The body through the cipher in place, one 8192-byte buffer at a time, to the end of the
// input. Only a read at the end of the input comes back short, so only the last piece shorter
// than a block falls to the final-piece rule: the bytes are those of one call over the whole
// body, however the input arrives.
void TransformSerially(Direction direction, TNrv_blockcipher& cipher, ByteSource& in,
                       const ByteSink& sink, ProgressReport& progress);
// The same in pieces of buffer's size, a whole number of 8192-byte chunks: a larger buffer
// means fewer system calls for a large body. The caller wipes the buffer.
void TransformSerially(Direction direction, TNrv_blockcipher& cipher, ByteSource& in,
                       const ByteSink& sink, ProgressReport& progress,
                       std::span<std::uint8_t> buffer);

// A descriptor as the source of a command's body: a read that a signal interrupts asks the
// progress callback whether to go on, as ReadChunk does.
FdSource CancellableSource(platform::FileView fd, ProgressReport& progress);

// The container from a source of any kind (pipes, terminals, sockets, a reader that looked at
// the first bytes), in constant memory and for any length, byte for byte what the file
// commands make and read.
// Encryption writes the check block first, then the body.
void EncryptStream(ByteSource& in, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress = {});
void EncryptStream(platform::FileView inFd, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress = {});

// Reads and checks the 32-byte check block before a single byte goes to sink: false, with
// nothing written, for a wrong passphrase or cipher. An input shorter than the check block
// raises "Read beyond end of file". The cipher is wiped however it ends.
bool DecryptStream(ByteSource& in, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress = {});
bool DecryptStream(platform::FileView inFd, const ByteSink& sink, std::string_view passphrase,
                   TNrv_blockcipher& cipher, const ProgressCallback& progress = {});

// The check block that begins the container on in, into stored (32 bytes); an input
// shorter than that raises "Read beyond end of file".
void ReadCheckBlock(platform::FileView inFd, std::uint8_t* stored, ProgressReport& progress);
void ReadCheckBlock(ByteSource& in, std::uint8_t* stored);

// The rest of DecryptStream once the check block has been read into stored: keys cipher,
// compares, and decrypts the body into sink; false, with nothing written, on a mismatch.
// The cipher is wiped however it ends.
bool DecryptAfterCheckBlock(const std::uint8_t* stored, ByteSource& in, const ByteSink& sink,
                            std::string_view passphrase, TNrv_blockcipher& cipher,
                            ProgressReport& progress);

}  // namespace norvane
