#include "app/commands/read_ahead.h"

#include "platform/file.h"

namespace norvane {

ReadAhead::ReadAhead(platform::FileView fd, std::span<std::uint8_t> first,
                     std::span<std::uint8_t> second, bool aheadOnThePool,
                     ProgressReport& progress) noexcept
    : fd_(fd),
      first_(first),
      second_(second),
      ahead_(aheadOnThePool && !second.empty()),
      progress_(progress) {}

std::uint8_t* ReadAhead::Buffer(std::uint64_t index) const noexcept {
  return (!second_.empty() && index % 2 == 1 ? second_ : first_).data();
}

std::span<std::uint8_t> ReadAhead::Next() {
  const std::size_t bytes = first_.size();
  std::size_t got = 0;
  if (ahead_ && index_ != 0) {
    reading_.Wait();
    got = aheadGot_;
  } else {
    got = ReadChunk(fd_, Buffer(index_), bytes, progress_);
  }
  const std::span<std::uint8_t> piece(Buffer(index_), got);
  ++index_;
  if (ahead_ && got == bytes) {
    reading_ = WorkPool::Shared().Start([this, into = Buffer(index_), bytes] {
      aheadGot_ = platform::ReadFully(fd_, into, bytes);
    });
  }
  return piece;
}

}  // namespace norvane
