#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/commands/container_stream.h"
#include "app/commands/work_pool.h"
#include "platform/file.h"

namespace norvane {

// Reads a file piece by piece for a caller that works on each piece in turn. With two
// buffers the pieces take turns in them, and when reading ahead, the next piece is read on a
// thread of the pool while the caller works on the last one. The pieces are whole buffers up
// to the end of the input, where a read that returns less ends them, as a plain read loop
// would. The buffers stay the caller's; a read still under way ends with this object.
class ReadAhead {
 public:
  // second: empty for one buffer; aheadOnThePool: only for a file whose reads end (never a
  // pipe, whose reader could not be stopped).
  ReadAhead(platform::FileView fd, std::span<std::uint8_t> first, std::span<std::uint8_t> second,
            bool aheadOnThePool, ProgressReport& progress) noexcept;

  // The next piece, shorter than a buffer only at the end of the input. Raises what the read
  // raised.
  std::span<std::uint8_t> Next();

 private:
  std::uint8_t* Buffer(std::uint64_t index) const noexcept;

  platform::FileView fd_;
  std::span<std::uint8_t> first_, second_;
  bool ahead_;
  ProgressReport& progress_;
  std::uint64_t index_ = 0;
  std::size_t aheadGot_ = 0;
  WorkPool::Job reading_;  // last: it ends before the rest goes
};

}  // namespace norvane
