#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "crypto/secret_bytes.h"
#include "platform/file.h"

namespace norvane {

// Where a format reads its bytes from: a file, a pipe, the armor decoder.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads until size bytes have arrived or the input ends; returns the count, below size only
  // at the end.
  virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
};

// A descriptor as a source. A read that a signal interrupts calls onInterrupt, which may
// raise to cancel (a command asks its progress callback there), and then goes on; without
// one, the platform's interrupt query decides, as for every other read.
class FdSource : public ByteSource {
 public:
  explicit FdSource(platform::FileView fd, std::function<void()> onInterrupt = {}) noexcept
      : fd_(fd), onInterrupt_(std::move(onInterrupt)) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  platform::FileView fd_;
  std::function<void()> onInterrupt_;
};

// A source whose next bytes can be looked at before they are read: what tells an age file
// from a container, an armor from the binary form, or an LF after a CR, without taking the
// bytes from whoever reads next. Nothing is ever put back; the bytes looked at are kept here
// (wiped afterwards: they may be plaintext or a passphrase) until they are read.
class PeekingReader : public ByteSource {
 public:
  explicit PeekingReader(ByteSource& source) noexcept : source_(source) {}

  // The next count bytes, or all that are left when the input ends first; they stay unread.
  // The span is valid until the next call.
  std::span<const std::uint8_t> Peek(std::size_t count);
  // The bytes looked at first, then the source.
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  // How many bytes were looked at and are not yet read.
  std::size_t Held() const noexcept { return peeked_.Size() - used_; }

 private:
  ByteSource& source_;
  SecretBytes peeked_;
  std::size_t used_ = 0;
};

// Standard input as one reader for the whole process: the passphrase read from it and the
// command that reads on see the same bytes, whatever either of them looked at first.
PeekingReader& StandardInputReader();

}  // namespace norvane
