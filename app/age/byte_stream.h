#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/commands/byte_source.h"
#include "platform/file.h"

namespace norvane::age {

using norvane::ByteSource;
using norvane::FdSource;
using norvane::PeekingReader;

// Where an age writer or reader puts its bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(platform::FileView fd) noexcept : fd_(fd) {}
  void Write(const std::uint8_t* data, std::size_t size) override;

 private:
  platform::FileView fd_;
};

// Reads lines and bytes from a source through a small buffer.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source) {}

  enum class Line { Complete, Unterminated, End, TooLong };
  // The next line into line, without its LF: Complete, Unterminated for a last line without
  // LF, End when nothing is left, TooLong when no LF comes within maxLength bytes.
  Line ReadLine(std::string& line, std::size_t maxLength);
  // Buffered bytes first, then the source.
  std::size_t Read(std::uint8_t* data, std::size_t size);

 private:
  bool Fill();

  ByteSource& source_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(4096);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

}  // namespace norvane::age
