#pragma once

#include "app/age/byte_stream.h"
#include "app/commands/write_behind.h"

namespace norvane::age {

// Writes one buffer at a time to a sink behind the caller, so that the next batch of chunks is
// read and sealed or opened while the last one is written (see WriteBehind).
class BackgroundWrite : public WriteBehind {
 public:
  explicit BackgroundWrite(ByteSink& sink)
      : WriteBehind(
            [&sink](const std::uint8_t* data, std::size_t size) { sink.Write(data, size); }) {}
};

}  // namespace norvane::age
