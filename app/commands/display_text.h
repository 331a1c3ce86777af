#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/windows1252.h"

namespace norvane {

// The display form used in text boxes: Windows-1252, except that the C0 controls other than
// TAB show as the control pictures U+2400 to U+241F, so no byte can break a box's lines.
// Reading back accepts both the picture and the control itself.
char32_t DisplayCharOfByte(std::uint8_t byte) noexcept;
std::optional<std::uint8_t> ByteOfDisplayChar(char32_t c) noexcept;

// Bytes of one line to display text, and back. The way back raises CharsetError naming the
// character and the line (lineNumber counts from 1) for a character outside the set.
std::u32string BytesToDisplayText(std::string_view bytes);
std::string BytesToDisplayUtf8(std::string_view bytes);
std::string DisplayTextToBytes(std::u32string_view text, std::size_t lineNumber);
std::string DisplayUtf8ToBytes(std::string_view utf8, std::size_t lineNumber);

// Whole lists of lines. The way back converts every line before it returns, so nothing is
// encrypted when one of them is refused.
std::vector<std::string> BytesToDisplayUtf8Lines(const std::vector<std::string>& lines);
std::vector<std::string> DisplayUtf8LinesToBytes(const std::vector<std::string>& utf8Lines);

// Long texts in pieces, into buffers the caller owns; both ways go by table.

// Room a display form needs: at most this many UTF-8 bytes per byte.
inline constexpr std::size_t kMaxDisplayUtf8PerByte = 3;

// The display UTF-8 of the bytes, as BytesToDisplayUtf8; out has room for
// kMaxDisplayUtf8PerByte bytes per byte. Returns the count written.
std::size_t BytesToDisplayUtf8To(const std::uint8_t* bytes, std::size_t size, char* out) noexcept;

// Display UTF-8 back to bytes, line after line, each line in one or more pieces (a character
// may be cut between two). The errors are those of DisplayUtf8ToBytes: a line that is not
// valid UTF-8 is refused as such wherever the fault is, otherwise a line with a character
// outside the set is refused, naming its first such character, once its last piece is in.
class DisplayUtf8Decoder {
 public:
  explicit DisplayUtf8Decoder(std::size_t firstLineNumber = 1) noexcept : line_(firstLineNumber) {}

  // Converts the next piece of the current line into out, which has room for piece.size() + 1
  // bytes; endsLine on the line's last piece, after which the next line begins. Returns the
  // count written.
  std::size_t Convert(std::string_view piece, bool endsLine, std::uint8_t* out);

 private:
  std::size_t line_;
  std::uint8_t pending_[4] = {};  // the start of a character cut at the end of a piece
  std::size_t pendingSize_ = 0;
  bool refused_ = false;
  char32_t firstRefused_ = 0;
};

}  // namespace norvane
