#pragma once

#include <string_view>

#include "app/commands/byte_source.h"
#include "app/commands/parallel_tuning.h"
#include "app/commands/text_commands.h"
#include "crypto/blockcipher.h"
#include "platform/file.h"

namespace norvane {

struct TextStreamOptions {
  // Plaintext lines are UTF-8 in the display form (see display_text.h); false: their bytes
  // as they are.
  bool displayText = true;
  // Decryption turns to threads once it has this much to do (see kTextParallelTuning).
  ParallelTuning parallel = kTextParallelTuning;
};

// Text of any length between two descriptors in the same bounded memory: the input is read in
// batches of kTextBatchBytes, a longer line goes through in pieces, and lines go out as soon
// as their batch is done, each followed by LF. The bytes are those of EncryptLines and
// DecryptLines over the input's lines (cut as SplitLines cuts). The cipher is wiped however
// a command ends.
inline constexpr std::size_t kTextBatchBytes = std::size_t{1} << 20;

// One 8-bit CFB stream across all lines, one Base64 line per line. A batch is converted whole
// before any of it is encrypted: a refused character (CharsetError) stops the command with
// nothing of its batch written, so an input of less than a batch gives no output at all.
void EncryptTextStream(ByteSource& in, platform::FileView outFd, std::string_view passphrase,
                       TNrv_blockcipher& cipher, const TextStreamOptions& options = {});
void EncryptTextStream(platform::FileView inFd, platform::FileView outFd,
                       std::string_view passphrase, TNrv_blockcipher& cipher,
                       const TextStreamOptions& options = {});

// The reverse. In the display form the Base64 lines go through the character set first, as
// the plaintext lines do in encryption, with the same errors. A line whose length is not a
// multiple of 4 raises "Base64: Incorrect string format" once every line before it is written (of a
// malformed line longer than a batch, the pieces before its last batch are out already). Large
// inputs are decrypted on several threads, batch by batch; the bytes are the same.
void DecryptTextStream(ByteSource& in, platform::FileView outFd, std::string_view passphrase,
                       TNrv_blockcipher& cipher, const TextStreamOptions& options = {});
void DecryptTextStream(platform::FileView inFd, platform::FileView outFd,
                       std::string_view passphrase, TNrv_blockcipher& cipher,
                       const TextStreamOptions& options = {});

}  // namespace norvane
