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

// A cgroup v2 limit on this process, less what the group already uses.
std::optional<std::uint64_t> CgroupRoom() {
  std::ifstream self("/proc/self/cgroup");
  std::string line;
  if (!std::getline(self, line) || !line.starts_with("0::")) return std::nullopt;
  const std::string folder = "/sys/fs/cgroup" + line.substr(3);
  std::ifstream maxFile(folder + "/memory.max");
  std::ifstream currentFile(folder + "/memory.current");
  std::string max;
  std::uint64_t current = 0;
  if (!(maxFile >> max) || max == "max" || !(currentFile >> current)) return std::nullopt;
  std::uint64_t limit = 0;
  try {
    limit = std::stoull(max);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return limit > current ? limit - current : 0;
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
