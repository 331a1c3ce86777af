#include "app/commands/line_splitter.h"

#include <cstring>

#include "platform/file.h"

namespace norvane {

TextLines SplitLines(std::string_view text) {
  TextLines lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

LineReader::LineReader(platform::FileView fd, std::size_t bufferBytes)
    : fd_(std::in_place, fd), source_(*fd_), buffer_(bufferBytes) {}

LineReader::LineReader(ByteSource& source, std::size_t bufferBytes)
    : source_(source), buffer_(bufferBytes) {}

bool LineReader::Fill() {
  while (!atEnd_) {
    size_ = source_.Read(buffer_.Data(), buffer_.Size());
    atEnd_ = size_ < buffer_.Size();
    position_ = afterCr_ && size_ > 0 && buffer_.Data()[0] == '\n' ? 1 : 0;
    if (size_ > 0) afterCr_ = false;
    // A buffer that held only the LF of a CR LF gives nothing: read on.
    if (position_ < size_ || (atEnd_ && lineOpen_)) return true;
  }
  return false;
}

bool LineReader::Next(Piece& piece) {
  if (position_ == size_) {
    // The input ended inside a line: that ends the line.
    if (!atEnd_ || !lineOpen_) return false;
    lineOpen_ = false;
    piece = {{}, true};
    return true;
  }
  const char* start = buffer_.View().data() + position_;
  const std::size_t left = size_ - position_;
  const char* lf = static_cast<const char*>(std::memchr(start, '\n', left));
  const char* cr = static_cast<const char*>(
      std::memchr(start, '\r', lf ? static_cast<std::size_t>(lf - start) : left));
  const char* brk = cr ? cr : lf;
  if (!brk) {
    piece = {{start, left}, false};
    position_ = size_;
    lineOpen_ = true;
    return true;
  }
  piece = {{start, static_cast<std::size_t>(brk - start)}, true};
  lineOpen_ = false;
  position_ = static_cast<std::size_t>(brk - buffer_.View().data()) + 1;
  if (brk == cr) {
    if (position_ < size_) {
      if (buffer_.Data()[position_] == '\n') ++position_;
    } else {
      afterCr_ = true;
    }
  }
  return true;
}

}  // namespace norvane
