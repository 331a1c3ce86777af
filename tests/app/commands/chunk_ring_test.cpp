// The chunk ring in every shape its users give it: reading on the pool or inline, writing or
// not, filled by a source or by the caller. Whatever the shape, the bytes must be those of a
// plain loop, in place, and failures must reach the caller.
#include "app/commands/chunk_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace norvane::test {
namespace {

constexpr std::size_t kChunk = 64;

struct Shape {
  const char* name;
  bool source;  // false: the caller fills the chunks
  bool readInline;
  bool sink;  // false: the caller takes the chunks
  std::size_t chunks;
};

constexpr Shape kShapes[] = {
    {"read and write", true, false, true, 3},
    {"read and write, deep ring", true, false, true, 8},
    {"read ahead", true, false, false, 2},
    {"read inline", true, true, false, 1},
    {"read inline, write", true, true, true, 2},
    {"write behind", false, false, true, 2},
};

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// A source over bytes, read in whole requests as a file is; it counts its calls.
struct BytesSource {
  std::string bytes;
  std::size_t at = 0;
  std::atomic<int> calls = 0;
  std::thread::id thread = {};

  ChunkRing::Source Function() {
    return [this](std::uint8_t* data, std::size_t size) {
      ++calls;
      thread = std::this_thread::get_id();
      const std::size_t take = std::min(size, bytes.size() - at);
      std::memcpy(data, bytes.data() + at, take);
      at += take;
      return take;
    };
  }
};

// A sink that keeps what it got and where it was.
struct RecordingSink {
  std::mutex mutex;
  std::string bytes;
  std::vector<const std::uint8_t*> places;
  std::thread::id thread = {};
  int failOnCall = 0;                  // 0: never
  std::chrono::milliseconds delay{0};  // of each write

  ChunkRing::Sink Function() {
    return [this](const std::uint8_t* data, std::size_t size) {
      std::this_thread::sleep_for(delay);
      const std::lock_guard lock(mutex);
      if (static_cast<int>(places.size()) + 1 == failOnCall) throw std::runtime_error("write");
      thread = std::this_thread::get_id();
      places.push_back(data);
      bytes.append(reinterpret_cast<const char*>(data), size);
    };
  }
};

ChunkRing::Sides SidesOf(const Shape& shape, BytesSource& source, RecordingSink& sink) {
  ChunkRing::Sides sides;
  if (shape.source) sides.source = source.Function();
  sides.readInline = shape.readInline;
  if (shape.sink) sides.sink = sink.Function();
  return sides;
}

// Every chunk changed in place (each byte plus one) and passed on, to the end of the input;
// what the caller took where no sink is, and the chunks it was given.
struct Transformed {
  std::string taken;
  std::vector<const std::uint8_t*> places;
};

Transformed Transform(ChunkRing& ring, const Shape& shape, const std::string& input) {
  Transformed run;
  std::size_t filled = 0;
  for (;;) {
    const std::span<std::uint8_t> chunk = ring.Next();
    std::size_t size = chunk.size();
    if (!shape.source) {
      EXPECT_EQ(size, kChunk);
      size = std::min(kChunk, input.size() - filled);
      std::memcpy(chunk.data(), input.data() + filled, size);
      filled += size;
    }
    for (std::size_t i = 0; i < size; ++i) ++chunk[i];
    run.places.push_back(chunk.data());
    if (!shape.sink) run.taken.append(reinterpret_cast<const char*>(chunk.data()), size);
    ring.Pass(size);
    if (size < kChunk) break;
  }
  ring.Drain();
  return run;
}

TEST(ChunkRing, EveryShapeGivesThePlainLoopsBytesInPlace) {
  const std::size_t sizes[] = {0, 1, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk, 17 * kChunk + 5};
  for (const Shape& shape : kShapes) {
    for (const std::size_t size : sizes) {
      SCOPED_TRACE(std::string(shape.name) + ", size " + std::to_string(size));
      const std::string input = Pattern(size);
      std::string expected = input;
      for (char& c : expected) c = static_cast<char>(c + 1);
      BytesSource source{.bytes = input};
      RecordingSink sink;
      Transformed run;
      {
        ChunkRing ring(kChunk, shape.chunks, SidesOf(shape, source, sink));
        run = Transform(ring, shape, input);
      }
      EXPECT_EQ(shape.sink ? sink.bytes : run.taken, expected);
      // One chunk per whole chunk of input and one, shorter, for the rest.
      EXPECT_EQ(run.places.size(), size / kChunk + 1);
      // The sink drains the very buffers the caller changed: nothing was copied.
      if (shape.sink) {
        EXPECT_EQ(sink.places, run.places);
      }
      if (shape.source) {
        EXPECT_EQ(source.calls, static_cast<int>(size / kChunk + 1));
      }
    }
  }
}

TEST(ChunkRing, InlineReadsStayOnTheCallingThreadAndTheOthersDoNot) {
  // The threads of the last read and the last write. An input of one chunk has nothing to
  // overlap, so it never leaves the calling thread; past the first chunk, the sides on the
  // pool read and write there.
  for (const Shape& shape : kShapes) {
    for (const std::size_t size : {kChunk - 1, 5 * kChunk}) {
      SCOPED_TRACE(std::string(shape.name) + ", size " + std::to_string(size));
      BytesSource source{.bytes = Pattern(size)};
      RecordingSink sink;
      {
        ChunkRing ring(kChunk, shape.chunks, SidesOf(shape, source, sink));
        Transform(ring, shape, source.bytes);
      }
      const std::thread::id caller = std::this_thread::get_id();
      const bool oneChunk = size < kChunk;
      if (shape.source) {
        EXPECT_EQ(source.thread == caller, shape.readInline || oneChunk);
      }
      if (shape.sink) {
        EXPECT_EQ(sink.thread == caller, oneChunk);
      }
    }
  }
}

TEST(ChunkRing, AShortReadEndsTheInputThoughMoreWouldFollow) {
  for (const Shape& shape : kShapes) {
    if (!shape.source) continue;
    SCOPED_TRACE(shape.name);
    // Its second read comes back short, as a pipe's may; a read loop stops there.
    int calls = 0;
    ChunkRing::Sides sides{.source =
                               [&calls](std::uint8_t* data, std::size_t size) {
                                 std::memset(data, 'x', size);
                                 return ++calls == 2 ? size / 2 : size;
                               },
                           .readInline = shape.readInline};
    RecordingSink sink;
    if (shape.sink) sides.sink = sink.Function();
    ChunkRing ring(kChunk, shape.chunks, std::move(sides));
    EXPECT_EQ(ring.Next().size(), kChunk);
    ring.Pass();
    EXPECT_EQ(ring.Next().size(), kChunk / 2);
    ring.Pass();
    ring.Drain();
    EXPECT_EQ(calls, 2);
    if (shape.sink) {
      EXPECT_EQ(sink.bytes, std::string(kChunk + kChunk / 2, 'x'));
    }
  }
}

TEST(ChunkRing, AFailedReadOrWriteReachesTheCallerAfterTheChunksBeforeIt) {
  for (const Shape& shape : kShapes) {
    for (const bool reading : {true, false}) {
      if (reading ? !shape.source : !shape.sink) continue;
      SCOPED_TRACE(std::string(shape.name) + (reading ? ", failed read" : ", failed write"));
      int reads = 0;
      ChunkRing::Sides sides;
      if (shape.source) {
        sides.source = [&reads, reading](std::uint8_t*, std::size_t size) {
          if (reading && ++reads == 3) throw std::runtime_error("read");
          return size;
        };
      }
      sides.readInline = shape.readInline;
      RecordingSink sink;
      sink.failOnCall = reading ? 0 : 2;
      if (shape.sink) sides.sink = sink.Function();
      ChunkRing ring(kChunk, shape.chunks, std::move(sides));
      // Time for a reader on the pool to reach the failure, where the ring has room for it.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      int given = 0;
      try {
        for (;; ++given) {
          ring.Next();
          ring.Pass(kChunk);
          if (given == 10) ring.Drain();
        }
      } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), reading ? "read" : "write");
      }
      if (reading) {
        EXPECT_EQ(given, 2);
      } else {
        EXPECT_EQ(sink.places.size(), 1u);
        EXPECT_LE(given, 10);
      }
    }
  }
}

TEST(ChunkRing, DestroyedRingStopsBothSidesAtTheirNextChunk) {
  for (const Shape& shape : kShapes) {
    if (!shape.source) continue;
    SCOPED_TRACE(shape.name);
    // An input without end: only the ring's end stops the reading.
    std::atomic<int> reads = 0;
    RecordingSink sink;
    ChunkRing::Sides sides{.source =
                               [&reads](std::uint8_t*, std::size_t size) {
                                 ++reads;
                                 return size;
                               },
                           .readInline = shape.readInline};
    if (shape.sink) sides.sink = sink.Function();
    {
      ChunkRing ring(kChunk, shape.chunks, std::move(sides));
      for (int i = 0; i < 4; ++i) {
        ring.Next();
        ring.Pass();
      }
    }
    const int afterEnd = reads;
    EXPECT_LE(afterEnd, 4 + static_cast<int>(shape.chunks));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(reads, afterEnd);
  }
}

TEST(ChunkRing, QuietDrainWritesWhatWasPassedAndLeavesTheErrorToTheCaller) {
  RecordingSink sink;
  sink.failOnCall = 3;
  sink.delay = std::chrono::milliseconds(5);  // still writing when the drain begins
  ChunkRing ring(kChunk, 2, {.sink = sink.Function()});
  for (const char fill : {'a', 'b', 'c'}) {
    std::memset(ring.Next().data(), fill, kChunk);
    ring.Pass(kChunk);
  }
  ring.DrainQuietly();
  EXPECT_EQ(sink.bytes, std::string(kChunk, 'a') + std::string(kChunk, 'b'));
}

TEST(ChunkRing, ChunksLieInTheStorageTheCallerGives) {
  std::vector<std::uint8_t> storage(3 * kChunk);
  BytesSource source{.bytes = Pattern(10 * kChunk)};
  RecordingSink sink;
  ChunkRing ring(kChunk, 3, {.source = source.Function(), .sink = sink.Function()}, storage);
  for (int i = 0; i < 11; ++i) {
    const std::span<std::uint8_t> chunk = ring.Next();
    EXPECT_GE(chunk.data(), storage.data());
    EXPECT_LE(chunk.data() + kChunk, storage.data() + storage.size());
    ring.Pass();
  }
  ring.Drain();
  EXPECT_EQ(sink.bytes, source.bytes);
}

}  // namespace
}  // namespace norvane::test
