// Array new and delete of the whole process, each block with a header that holds its size, so
// that delete[] can look at the bytes before it frees them; and munmap, which secret memory
// is given back with, looking at the mapping before the kernel takes it.
#include "tests/reliability/released_memory_recorder.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace norvane::test {
namespace {

constexpr std::size_t kHeader = alignof(std::max_align_t);

std::mutex mutex;
bool recording = false;
std::size_t minimum = 0;
// Reserved once, so recording never allocates inside delete[].
std::vector<ReleasedBlock>& Blocks() {
  static std::vector<ReleasedBlock> blocks = [] {
    std::vector<ReleasedBlock> b;
    b.reserve(4096);
    return b;
  }();
  return blocks;
}

void* Allocate(std::size_t size) {
  auto* block = static_cast<std::uint8_t*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  return block + kHeader;
}

void Look(const void* data, std::size_t size) noexcept {
  const std::lock_guard lock(mutex);
  auto& blocks = Blocks();
  if (recording && size >= minimum && blocks.size() < blocks.capacity()) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const bool wiped =
        std::all_of(bytes, bytes + size, [&](std::uint8_t b) { return b == bytes[0]; });
    blocks.push_back({size, wiped});
  }
}

void Release(void* data) noexcept {
  if (data == nullptr) return;
  auto* block = static_cast<std::uint8_t*>(data) - kHeader;
  Look(data, *reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void ReleasedMemoryRecorder::Start(std::size_t minimumSize) {
  const std::lock_guard lock(mutex);
  Blocks().clear();
  minimum = minimumSize;
  recording = true;
}

std::vector<ReleasedBlock> ReleasedMemoryRecorder::Stop() {
  const std::lock_guard lock(mutex);
  recording = false;
  return Blocks();
}

}  // namespace norvane::test

void* operator new[](std::size_t size) {
  return norvane::test::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return norvane::test::Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete[](void* data) noexcept {
  norvane::test::Release(data);
}
void operator delete[](void* data, std::size_t) noexcept {
  norvane::test::Release(data);
}
void operator delete[](void* data, const std::nothrow_t&) noexcept {
  norvane::test::Release(data);
}

// Only this program's own calls come here (the C library unmaps its blocks internally), and
// every mapping they give back is one that was readable and writable.
extern "C" int munmap(void* address, std::size_t length) noexcept {
  norvane::test::Look(address, length);
  return static_cast<int>(::syscall(SYS_munmap, address, length));
}
