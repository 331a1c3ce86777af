#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace norvane::age {

// Where an age reader takes its bytes from: a file, a pipe, the armor decoder.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads until size bytes have arrived or the input ends; returns the count, below size only
  // at the end.
  virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
};

// Where an age writer or reader puts its bytes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

class FdSource : public ByteSource {
 public:
  explicit FdSource(platform::FileView fd) noexcept : fd_(fd) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  platform::FileView fd_;
};

class FdSink : public ByteSink {
 public:
  explicit FdSink(platform::FileView fd) noexcept : fd_(fd) {}
  void Write(const std::uint8_t* data, std::size_t size) override;

 private:
  platform::FileView fd_;
};

// Bytes already taken from a source (to tell binary from armor) given back before the rest.
class ReplaySource : public ByteSource {
 public:
  ReplaySource(std::vector<std::uint8_t> first, ByteSource& rest)
      : first_(std::move(first)), rest_(rest) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  std::vector<std::uint8_t> first_;
  std::size_t used_ = 0;
  ByteSource& rest_;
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
