#include "app/commands/byte_source.h"

#include <algorithm>
#include <cstring>

namespace norvane {

std::size_t FdSource::Read(std::uint8_t* data, std::size_t size) {
  if (!onInterrupt_) return platform::ReadFully(fd_, data, size);
  std::size_t done = 0;
  while (done < size) {
    const std::optional<std::size_t> got = platform::ReadOnce(fd_, data + done, size - done);
    if (!got) {
      onInterrupt_();
    } else if (*got == 0) {
      break;
    } else {
      done += *got;
    }
  }
  return done;
}

std::span<const std::uint8_t> PeekingReader::Peek(std::size_t count) {
  const std::size_t held = peeked_.Size() - used_;
  if (held < count) {
    // Only what is still unread moves to the front; the room behind it is filled once.
    SecretBytes more(count);
    if (held != 0) std::memcpy(more.Data(), peeked_.Data() + used_, held);
    const std::size_t got = source_.Read(more.Data() + held, count - held);
    more.Resize(held + got);
    peeked_ = std::move(more);
    used_ = 0;
  }
  return {peeked_.Data() + used_, std::min(count, peeked_.Size() - used_)};
}

std::size_t PeekingReader::Read(std::uint8_t* data, std::size_t size) {
  const std::size_t held = std::min(size, peeked_.Size() - used_);
  // Nothing held may mean no buffer at all, which memcpy must not be given.
  if (held != 0) std::memcpy(data, peeked_.Data() + used_, held);
  used_ += held;
  if (used_ == peeked_.Size() && used_ != 0) {
    peeked_ = SecretBytes();
    used_ = 0;
  }
  if (held == size) return size;
  return held + source_.Read(data + held, size - held);
}

PeekingReader& StandardInputReader() {
  static FdSource standardInput(platform::StandardInput());
  static PeekingReader reader(standardInput);
  return reader;
}

}  // namespace norvane
