#include "app/commands/text_streams.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/display_text.h"
#include "app/commands/line_batches.h"
#include "app/commands/line_splitter.h"
#include "app/commands/parallel_decryption.h"
#include "crypto/base64.h"
#include "crypto/exception.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"

namespace norvane {

namespace {

// Output is made in slices of this many bytes of a line, so that one slice's text, in any
// form, fits the writer's spare room.
constexpr std::size_t kSliceBytes = 3 << 12;  // whole Base64 groups
constexpr std::size_t kSliceRoom = kSliceBytes * kMaxDisplayUtf8PerByte + 8;

// Text for a descriptor, gathered and written in batches of kWriteBatchBytes.
class BatchedWriter {
 public:
  explicit BatchedWriter(platform::FileView fd) : fd_(fd), buffer_(kWriteBatchBytes + kSliceRoom) {}

  // Room for up to kSliceRoom bytes; Commit says how many were used.
  char* Room() noexcept { return reinterpret_cast<char*>(buffer_.Data()) + size_; }
  void Commit(std::size_t used) {
    size_ += used;
    if (size_ >= kWriteBatchBytes) Flush();
  }
  void Flush() {
    platform::WriteFully(fd_, buffer_.Data(), size_);
    size_ = 0;
  }

 private:
  platform::FileView fd_;
  SecretBytes buffer_;
  std::size_t size_ = 0;
};

// A line's bytes, or a piece of them, and whether it ends the line.
struct Segment {
  std::size_t size;
  bool endsLine;
};

using CfbOperation = void (TNrv_blockcipher::*)(const void*, void*, std::int32_t);

// Base64 of a line whose ciphertext comes in pieces: up to two bytes wait for the next piece,
// so that only the line's last group is padded.
class Base64LineEncoder {
 public:
  void Put(BatchedWriter& out, const std::uint8_t* bytes, std::size_t size, bool endsLine) {
    while (held_ > 0 && held_ < 3 && size > 0) heldBytes_[held_++] = *bytes++, --size;
    if (held_ == 3) {
      out.Commit(EncodeBase64To(heldBytes_, 3, out.Room()));
      held_ = 0;
    }
    const std::size_t whole = endsLine ? size : size / 3 * 3;
    for (std::size_t offset = 0; offset < whole; offset += kSliceBytes) {
      out.Commit(EncodeBase64To(bytes + offset, std::min(kSliceBytes, whole - offset), out.Room()));
    }
    for (std::size_t i = whole; i < size; ++i) heldBytes_[held_++] = bytes[i];
    if (!endsLine) return;
    char* room = out.Room();
    std::size_t used = held_ > 0 ? EncodeBase64To(heldBytes_, held_, room) : 0;
    room[used++] = '\n';
    out.Commit(used);
    held_ = 0;
  }

 private:
  std::uint8_t heldBytes_[3] = {};
  std::size_t held_ = 0;
};

// Base64 of a line that comes in pieces back to bytes: characters wait until they make whole
// groups, and the last group until the line's end is known, since only its '=' are padding.
class Base64LineDecoder {
 public:
  // out has room for (piece.size() + 4) / 4 * 3 bytes.
  std::size_t Feed(std::string_view piece, bool endsLine, std::uint8_t* out) {
    const std::size_t total = held_ + piece.size();
    if (endsLine && total % 4 != 0) throw Exception(ErrorCode::Base64IncorrectFormat);
    const std::size_t keep = endsLine         ? 0
                             : total % 4 != 0 ? total % 4
                                              : std::min<std::size_t>(total, 4);
    std::size_t groups = total - keep;  // characters in whole groups to decode now
    const char* text = piece.data();
    std::size_t left = piece.size();
    std::size_t written = 0;
    if (held_ > 0 && groups > 0) {
      const std::size_t take = 4 - held_;
      if (take > 0) std::memcpy(heldText_ + held_, text, take);
      written = DecodeBase64GroupsTo(heldText_, 4, endsLine && groups == 4, out);
      text += take, left -= take, groups -= 4, held_ = 0;
    }
    written += DecodeBase64GroupsTo(text, groups, endsLine, out + written);
    if (left > groups) std::memcpy(heldText_ + held_, text + groups, left - groups);
    held_ += left - groups;
    return written;
  }

 private:
  char heldText_[4] = {};
  std::size_t held_ = 0;
};

// The plaintext bytes of a line to the output: as they are, or in their display form.
void PutPlain(BatchedWriter& out, const std::uint8_t* bytes, std::size_t size, bool endsLine,
              bool displayText) {
  for (std::size_t offset = 0; offset < size; offset += kSliceBytes) {
    const std::size_t slice = std::min(kSliceBytes, size - offset);
    if (displayText) {
      out.Commit(BytesToDisplayUtf8To(bytes + offset, slice, out.Room()));
    } else {
      std::memcpy(out.Room(), bytes + offset, slice);
      out.Commit(slice);
    }
  }
  if (endsLine) {
    *out.Room() = '\n';
    out.Commit(1);
  }
}

}  // namespace

void EncryptTextStream(ByteSource& in, platform::FileView outFd, std::string_view passphrase,
                       TNrv_blockcipher& cipher, const TextStreamOptions& options) {
  cipher.InitFromPassphrase(passphrase);
  WipeOnExit wipe(cipher);
  LineReader reader(in, kTextBatchBytes);
  SecretBytes bytes(kTextBatchBytes + 1);  // one batch of line bytes, converted
  std::vector<Segment> segments;
  DisplayUtf8Decoder decoder;
  Base64LineEncoder encoder;
  BatchedWriter out(outFd);
  while (reader.Fill()) {
    segments.clear();
    std::size_t used = 0;
    for (LineReader::Piece piece; reader.Next(piece);) {
      std::size_t size = piece.bytes.size();
      if (options.displayText) {
        size = decoder.Convert(piece.bytes, piece.endsLine, bytes.Data() + used);
      } else if (size > 0) {  // the piece that ends a line at the input's end may be empty
        std::memcpy(bytes.Data() + used, piece.bytes.data(), size);
      }
      segments.push_back({size, piece.endsLine});
      used += size;
    }
    std::uint8_t* line = bytes.Data();
    for (const Segment& segment : segments) {
      // A segment is at most a batch, well within the cipher's 32-bit lengths.
      cipher.EncryptCFB(line, line, static_cast<std::int32_t>(segment.size));
      encoder.Put(out, line, segment.size, segment.endsLine);
      line += segment.size;
    }
    out.Flush();  // a batch refused later leaves this one written
  }
  cipher.Reset();
}

void DecryptTextStream(ByteSource& in, platform::FileView outFd, std::string_view passphrase,
                       TNrv_blockcipher& cipher, const TextStreamOptions& options) {
  cipher.InitFromPassphrase(passphrase);
  WipeOnExit wipe(cipher);
  const auto blockBytes = static_cast<std::size_t>(cipher.BlockSize() / 8);
  LineReader reader(in, kTextBatchBytes);
  // A batch decodes to at most three quarters of its size; fewer bytes than a block wait for
  // the next batch, since the threads need a block of ciphertext before each of their ranges.
  SecretBytes decoded(kTextBatchBytes / 4 * 3 + blockBytes + 8);
  std::size_t pending = 0;
  std::vector<Segment> segments;
  Base64LineDecoder decoder;
  BatchedWriter out(outFd);
  std::unique_ptr<ParallelDecryption> decryption;

  const auto decryptAndWrite = [&] {
    if (pending > 0) {
      if (!decryption) {
        // Threads only for an input that is not over in one small batch.
        const bool small = reader.AtEnd() && pending < options.parallel.from;
        const unsigned threads =
            small ? 1
                  : DecryptionThreads(cipher, &TNrv_blockcipher::DecryptCFB, options.parallel,
                                      kTextConsumerBytesPerSecond);
        decryption = std::make_unique<ParallelDecryption>(
            cipher, [passphrase](TNrv_blockcipher& extra) { extra.InitFromPassphrase(passphrase); },
            &TNrv_blockcipher::DecryptCFB, threads, EffectiveRangeBytes(options.parallel));
      }
      decryption->Decrypt(decoded.Data(), pending);
    }
    const std::uint8_t* line = decoded.Data();
    for (const Segment& segment : segments) {
      PutPlain(out, line, segment.size, segment.endsLine, options.displayText);
      line += segment.size;
    }
    segments.clear();
    pending = 0;
  };

  // In the display form the Base64 lines are text as well: a batch goes through the character
  // set whole before any of it is decoded, so that a refused character stops the command with
  // nothing of its batch written, as in encryption.
  SecretBytes converted(options.displayText ? kTextBatchBytes + 1 : 0);
  DisplayUtf8Decoder charset;
  std::vector<LineReader::Piece> pieces;
  std::exception_ptr malformed;
  while (!malformed && reader.Fill()) {
    pieces.clear();
    std::size_t used = 0;
    for (LineReader::Piece piece; reader.Next(piece);) {
      if (options.displayText) {
        std::uint8_t* into = converted.Data() + used;
        std::size_t size;
        try {
          size = charset.Convert(piece.bytes, piece.endsLine, into);
        } catch (const CharsetError&) {
          decryptAndWrite();  // what earlier batches left waiting
          throw;
        }
        piece.bytes = {reinterpret_cast<const char*>(into), size};
        used += size;
      }
      pieces.push_back(piece);
    }
    for (const LineReader::Piece& piece : pieces) {
      try {
        const std::size_t size =
            decoder.Feed(piece.bytes, piece.endsLine, decoded.Data() + pending);
        segments.push_back({size, piece.endsLine});
        pending += size;
      } catch (const Exception&) {
        malformed = std::current_exception();
        break;
      }
    }
    if (pending >= blockBytes) decryptAndWrite();
  }
  decryptAndWrite();
  out.Flush();
  if (malformed) std::rethrow_exception(malformed);
  cipher.Reset();
}

void EncryptTextStream(platform::FileView inFd, platform::FileView outFd,
                       std::string_view passphrase, TNrv_blockcipher& cipher,
                       const TextStreamOptions& options) {
  FdSource in(inFd);
  EncryptTextStream(in, outFd, passphrase, cipher, options);
}

void DecryptTextStream(platform::FileView inFd, platform::FileView outFd,
                       std::string_view passphrase, TNrv_blockcipher& cipher,
                       const TextStreamOptions& options) {
  FdSource in(inFd);
  DecryptTextStream(in, outFd, passphrase, cipher, options);
}

}  // namespace norvane
