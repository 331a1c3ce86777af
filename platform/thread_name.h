#pragma once

#include <thread>

namespace norvane::platform {

// Gives a thread the name that the system's tools show (top -H, a debugger, /proc). Linux
// keeps at most 15 characters; a longer name, or a system that has no names for threads,
// leaves the name as it was.
void NameThread(std::thread& thread, const char* name) noexcept;

}  // namespace norvane::platform
