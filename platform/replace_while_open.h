#pragma once

#include "platform/file.h"

namespace norvane::platform {

// True when a file named over this open file replaces it while the handle, and the lock it
// holds, stay open. POSIX renames over open files; Windows only where the volume offers its
// POSIX form of rename (NTFS on Windows 10), not on FAT, network shares or wine, whose
// classic rename refuses a target that any handle holds open, whatever it shares.
#ifdef _WIN32
bool ReplacesWhileOpen(FileView file) noexcept;
#else
inline bool ReplacesWhileOpen(FileView /*file*/) noexcept {
  return true;
}
#endif

}  // namespace norvane::platform
