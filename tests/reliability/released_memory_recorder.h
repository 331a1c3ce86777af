#pragma once

#include <cstddef>
#include <vector>

namespace norvane::test {

// What a block held when it was given back: a test executable that links
// released_memory_recorder.cpp has its array allocations (new[] and delete[]) and the
// mappings it unmaps pass through a recorder, which looks at each large block as it is
// released.
struct ReleasedBlock {
  std::size_t size;
  bool wiped;  // every byte the same value, as a fill leaves it
};

struct ReleasedMemoryRecorder {
  // Starts a recording of the blocks of at least minimumSize bytes released from now on.
  static void Start(std::size_t minimumSize);
  static std::vector<ReleasedBlock> Stop();
};

}  // namespace norvane::test
