#include "app/age/scrypt_memory.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "app/commands/errors.h"

namespace norvane::age {

namespace {

// How often a waiting run looks again at the memory and at the stop check: the memory may
// free up through other programs, and Ctrl-C should end the wait at once to a person.
constexpr auto kRecheck = std::chrono::milliseconds(50);

struct Gate {
  std::mutex mutex;
  std::condition_variable freed;
  std::uint64_t reserved = 0;
  unsigned running = 0;
  std::optional<std::uint64_t> budget;  // for the runs under way
  std::function<bool()> stop;
  std::function<std::optional<std::uint64_t>()> available = AvailableMemoryBytes;
};

Gate& TheGate() {
  static Gate gate;
  return gate;
}

std::optional<std::uint64_t> MemAvailable() {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    std::istringstream fields(line);
    std::string name;
    std::uint64_t kib = 0;
    if (fields >> name >> kib && name == "MemAvailable:") return kib * 1024;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> NumberIn(const std::string& path) {
  std::ifstream file(path);
  std::string text;
  if (!(file >> text) || text.empty() || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;  // "max", or nothing to read
  }
  try {
    return std::stoull(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The room a memory cgroup leaves this process: its limit less what the group already uses,
// from cgroup v2 ("0::/path") or the v1 memory controller ("N:memory:/path").
std::optional<std::uint64_t> CgroupRoom() {
  std::ifstream self("/proc/self/cgroup");
  for (std::string line; std::getline(self, line);) {
    std::optional<std::uint64_t> limit, used;
    if (line.starts_with("0::")) {
      const std::string folder = "/sys/fs/cgroup" + line.substr(3);
      limit = NumberIn(folder + "/memory.max");
      used = NumberIn(folder + "/memory.current");
    } else if (const std::size_t at = line.find(":memory:"); at != std::string::npos) {
      const std::string folder = "/sys/fs/cgroup/memory" + line.substr(at + 8);
      limit = NumberIn(folder + "/memory.limit_in_bytes");
      used = NumberIn(folder + "/memory.usage_in_bytes");
    }
    if (limit && used) return *limit > *used ? *limit - *used : 0;
  }
  return std::nullopt;
}

// Whether bytes more may start now beside what the gate's runs hold. The budget is taken
// when no run holds memory: once runs have begun, what the system reports no longer counts
// what they are about to allocate, so it is not asked again until they have all ended.
bool Fits(Gate& gate, std::uint64_t bytes) {
  if (gate.running == 0) {
    const std::optional<std::uint64_t> available = gate.available();
    gate.budget = available ? std::optional(*available / 4 * 3) : std::nullopt;
    return true;  // one run alone always goes: waiting would not make more memory
  }
  if (!gate.budget) return true;  // nothing to go by: every run goes, as without the gate
  return gate.reserved + bytes <= *gate.budget;
}

}  // namespace

std::uint64_t ScryptMemoryBytes(int logN) noexcept {
  return (std::uint64_t{1024} << logN) + (std::uint64_t{1} << 20);
}

std::optional<std::uint64_t> AvailableMemoryBytes() {
  std::optional<std::uint64_t> available = MemAvailable();
  if (const std::optional<std::uint64_t> room = CgroupRoom()) {
    if (!available || *room < *available) available = room;
  }
  return available;
}

ScryptMemory::Reservation::Reservation(std::uint64_t bytes) : bytes_(bytes) {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  while (!Fits(gate, bytes_)) {
    if (gate.stop && gate.stop()) throw OperationCancelled();
    gate.freed.wait_for(lock, kRecheck);
  }
  gate.reserved += bytes_;
  ++gate.running;
}

ScryptMemory::Reservation::~Reservation() {
  Gate& gate = TheGate();
  {
    const std::lock_guard lock(gate.mutex);
    gate.reserved -= bytes_;
    --gate.running;
  }
  gate.freed.notify_all();
}

void ScryptMemory::SetStopCheck(std::function<bool()> stop) {
  Gate& gate = TheGate();
  const std::lock_guard lock(gate.mutex);
  gate.stop = std::move(stop);
}

void ScryptMemory::SetAvailableMemorySource(std::function<std::optional<std::uint64_t>()> source) {
  Gate& gate = TheGate();
  const std::lock_guard lock(gate.mutex);
  gate.available = std::move(source);
}

unsigned ScryptMemory::Running() noexcept {
  Gate& gate = TheGate();
  const std::lock_guard lock(gate.mutex);
  return gate.running;
}

}  // namespace norvane::age
