#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "app/commands/byte_source.h"
#include "app/commands/text_commands.h"
#include "crypto/secret_bytes.h"
#include "platform/file.h"

namespace norvane {

// Cuts text into lines. CR LF, a lone CR and a lone LF each end one line (LF CR is two
// breaks); an empty piece after the last break is not a line, so "" gives no lines and "\n"
// one empty line.
TextLines SplitLines(std::string_view text);

// Cuts what a descriptor gives into the lines SplitLines would make, one buffer of input at a
// time, so that any amount of text takes the same memory: a line that runs past the end of a
// buffer comes in several pieces, the last of which ends it. The buffer may hold plaintext and
// is overwritten before it is released.
class LineReader {
 public:
  struct Piece {
    std::string_view bytes;
    bool endsLine = false;
  };

  LineReader(platform::FileView fd, std::size_t bufferBytes);
  LineReader(ByteSource& source, std::size_t bufferBytes);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next buffer of input; false once the input is used up and every line ended. A
  // failing read raises InOutError.
  bool Fill();
  // The next piece of what Fill read, valid until the next Fill; false when none is left.
  bool Next(Piece& piece);
  // True once a read has come back short: the input holds nothing after this buffer.
  bool AtEnd() const noexcept { return atEnd_; }

 private:
  std::optional<FdSource> fd_;
  ByteSource& source_;
  SecretBytes buffer_;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
  bool atEnd_ = false;
  bool lineOpen_ = false;  // a piece has gone out whose line has not ended yet
  bool afterCr_ = false;   // the last buffer ended in CR: an LF first in this one is its pair
};

}  // namespace norvane
