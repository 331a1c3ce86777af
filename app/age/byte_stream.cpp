#include "app/age/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/file.h"

namespace norvane::age {

void FdSink::Write(const std::uint8_t* data, std::size_t size) {
  platform::WriteFully(fd_, data, size);
}

bool LineReader::Fill() {
  if (atEnd_) return false;
  if (begin_ == end_) begin_ = end_ = 0;
  if (end_ == buffer_.size()) {
    // Keep the partial line and make room behind it.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  }
  const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) atEnd_ = true;
  end_ += got;
  return got != 0;
}

LineReader::Line LineReader::ReadLine(std::string& line, std::size_t maxLength) {
  line.clear();
  for (std::size_t scanned = 0;;) {
    const auto* start = buffer_.data() + begin_;
    const auto* newline = static_cast<const std::uint8_t*>(
        std::memchr(start + scanned, '\n', end_ - begin_ - scanned));
    if (newline != nullptr) {
      const auto length = static_cast<std::size_t>(newline - start);
      if (length > maxLength) return Line::TooLong;
      line.assign(reinterpret_cast<const char*>(start), length);
      begin_ += length + 1;
      return Line::Complete;
    }
    scanned = end_ - begin_;
    if (scanned > maxLength) return Line::TooLong;
    if (!Fill()) {
      if (begin_ == end_) return Line::End;
      line.assign(reinterpret_cast<const char*>(buffer_.data() + begin_), end_ - begin_);
      begin_ = end_;
      return Line::Unterminated;
    }
  }
}

std::size_t LineReader::Read(std::uint8_t* data, std::size_t size) {
  const std::size_t buffered = std::min(size, end_ - begin_);
  std::memcpy(data, buffer_.data() + begin_, buffered);
  begin_ += buffered;
  if (buffered == size || atEnd_) return buffered;
  return buffered + source_.Read(data + buffered, size - buffered);
}

}  // namespace norvane::age
