#pragma once

namespace norvane::platform {

// Gives the calling thread the name that the system's tools show (top -H, a debugger, /proc).
// Linux keeps at most 15 characters; a longer name, or a system that has no names for
// threads, leaves the name as it was.
void NameThisThread(const char* name) noexcept;

}  // namespace norvane::platform
