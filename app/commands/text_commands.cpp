#include "app/commands/text_commands.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "app/commands/cipher_wipe_on_exit.h"
#include "app/commands/parallel_decryption.h"
#include "crypto/base64.h"
#include "crypto/exception.h"
#include "crypto/secret_bytes.h"

namespace norvane {

namespace {

using CfbOperation = void (TNrv_blockcipher::*)(const void*, void*, std::int32_t);

// The cipher counts lengths in 32 bits; the CFB register makes any split of a line into
// successive calls give the same bytes as one call.
void RunCfbInPlace(TNrv_blockcipher& cipher, CfbOperation operation, std::string& bytes) {
  constexpr std::size_t kMaxPiece = std::numeric_limits<std::int32_t>::max();
  for (std::size_t offset = 0; offset < bytes.size(); offset += kMaxPiece) {
    const std::size_t piece = std::min(kMaxPiece, bytes.size() - offset);
    (cipher.*operation)(bytes.data() + offset, bytes.data() + offset,
                        static_cast<std::int32_t>(piece));
  }
}

// Keys the cipher once and runs every line through one stream: the line's bytes are taken in
// (a private copy), run through the CFB operation in place, and given out.
template <class TakeIn, class GiveOut>
void RunLineStream(const TextLines& lines, std::string_view passphrase, TNrv_blockcipher& cipher,
                   CfbOperation operation, TakeIn takeIn, GiveOut giveOut) {
  cipher.InitFromPassphrase(passphrase);
  WipeOnExit wipe(cipher);
  // Indexes and a count taken once, so that the output may be the very list being read.
  const std::size_t count = lines.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::string line = takeIn(lines[i]);
    RunCfbInPlace(cipher, operation, line);
    giveOut(std::move(line));
  }
  cipher.Reset();
}

// At most the bytes that the lines decode to.
std::uint64_t DecodedBound(const TextLines& lines) noexcept {
  std::uint64_t bytes = 0;
  for (const auto& line : lines) bytes += line.size() / 4 * 3;
  return bytes;
}

// The lines decoded into one stream, which is decrypted in ranges on several threads and cut
// back into lines. A malformed line ends the decoding; the lines before it still go out, then
// its error is raised.
void DecryptLinesInParallel(const TextLines& lines, std::string_view passphrase,
                            TNrv_blockcipher& cipher, TextLines& output,
                            const ParallelTuning& tuning) {
  cipher.InitFromPassphrase(passphrase);
  WipeOnExit wipe(cipher);
  const std::size_t count = lines.size();
  SecretBytes stream;
  std::vector<std::size_t> lengths;
  lengths.reserve(count);
  std::exception_ptr malformed;
  for (std::size_t i = 0; i < count && !malformed; ++i) {
    try {
      const std::string bytes = DecodeBase64(lines[i]);
      stream.Append(bytes);
      lengths.push_back(bytes.size());
    } catch (const Exception&) {
      malformed = std::current_exception();
    }
  }
  {
    ParallelDecryption decryption(
        cipher, [passphrase](TNrv_blockcipher& extra) { extra.InitFromPassphrase(passphrase); },
        &TNrv_blockcipher::DecryptCFB,
        DecryptionThreads(cipher, &TNrv_blockcipher::DecryptCFB, tuning,
                          kTextConsumerBytesPerSecond),
        EffectiveRangeBytes(tuning));
    decryption.Decrypt(stream.Data(), stream.Size());
  }
  std::size_t offset = 0;
  for (const std::size_t length : lengths) {
    output.emplace_back(stream.View().substr(offset, length));
    offset += length;
  }
  if (malformed) std::rethrow_exception(malformed);
  cipher.Reset();
}

}  // namespace

void EncryptLines(const TextLines& lines, std::string_view passphrase, TNrv_blockcipher& cipher,
                  TextLines& output) {
  RunLineStream(
      lines, passphrase, cipher, &TNrv_blockcipher::EncryptCFB,
      [](const std::string& line) { return line; },
      [&output](std::string bytes) { output.push_back(EncodeBase64(bytes)); });
}

void DecryptLines(const TextLines& lines, std::string_view passphrase, TNrv_blockcipher& cipher,
                  TextLines& output) {
  DecryptLinesTuned(lines, passphrase, cipher, output, kTextParallelTuning);
}

void DecryptLinesTuned(const TextLines& lines, std::string_view passphrase,
                       TNrv_blockcipher& cipher, TextLines& output, const ParallelTuning& tuning) {
  if (DecodedBound(lines) >= tuning.from) {
    return DecryptLinesInParallel(lines, passphrase, cipher, output, tuning);
  }
  RunLineStream(
      lines, passphrase, cipher, &TNrv_blockcipher::DecryptCFB,
      [](const std::string& line) { return DecodeBase64(line); },
      [&output](std::string bytes) { output.push_back(std::move(bytes)); });
}

}  // namespace norvane
