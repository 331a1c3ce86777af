#pragma once

#include <string>
#include <vector>

#include "cli/command_table.h"

namespace norvane::cli {

struct WalkResult {
  std::vector<std::string> files;     // in the order found, folders sorted by name
  std::vector<std::string> failures;  // "docs/private: Permission denied", one a folder
};

// Every regular file below folder that the command takes (see TakenByCommand), hidden ones
// included. Symbolic links are neither followed nor taken, and neither are FIFOs, devices or
// sockets. A folder that cannot be read is a failure; the walk goes on with the rest.
WalkResult WalkFolder(const std::string& folder, Command command);

}  // namespace norvane::cli
