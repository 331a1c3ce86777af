#pragma once

#include <string>

namespace norvane::platform {

// Why a file could not be opened, found after the fact when the open itself gave no reason
// worth a message. systemError is the system's error number for the first check that fails
// (a folder where a file was wanted, no permission, a missing or unusable folder for a new
// file), 0 when every check passes; exists tells an existing file from one to be created.
struct OpenProbe {
  int systemError = 0;
  bool exists = false;
};
OpenProbe ProbeOpen(const std::string& path, bool forWriting) noexcept;

}  // namespace norvane::platform
