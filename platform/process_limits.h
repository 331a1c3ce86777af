#pragma once

#include <cstdint>
#include <optional>

// The limits the system sets on this process.
namespace norvane::platform {

// How many descriptors the process may have open; empty when there is no limit, or when it
// cannot be read.
std::optional<std::uint64_t> OpenDescriptorLimit() noexcept;

// Raises that limit as far as the system lets a process raise its own (the rest only the
// administrator can give).
void AllowEveryDescriptor() noexcept;

}  // namespace norvane::platform
