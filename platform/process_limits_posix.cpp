/*
 * Reads the soft descriptor limit and raises it to the hard one, which needs no privilege.
 */
#include <sys/resource.h>

#include "platform/process_limits.h"

namespace norvane::platform {

std::optional<std::uint64_t> OpenDescriptorLimit() noexcept {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(limit.rlim_cur);
}

void AllowEveryDescriptor() noexcept {
  rlimit limit{};
  // Equal limits leave nothing to raise; a soft 1024 under a hard 4096 goes on to become 4096.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace norvane::platform
