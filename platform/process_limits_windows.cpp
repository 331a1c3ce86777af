#include "platform/process_limits.h"

namespace norvane::platform {

// Windows sets no limit on a process's handles that a run of this program could meet.
std::optional<std::uint64_t> OpenDescriptorLimit() noexcept {
  return std::nullopt;
}

void AllowEveryDescriptor() noexcept {}

}  // namespace norvane::platform
