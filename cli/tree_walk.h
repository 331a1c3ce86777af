#pragma once

#include <string>
#include <vector>

#include "cli/command_table.h"
#include "platform/file.h"

namespace norvane::cli {

// A file a walk found: its path as the user would write it, and the entry that opens it
// again without looking up any name above it.
struct WalkedFile {
  std::string path;
  platform::FolderEntry entry;
};

struct WalkResult {
  std::vector<WalkedFile> files;      // in the order found, folders sorted by name
  std::vector<std::string> failures;  // "docs/private: Permission denied", one a folder
};

// Every regular file below folder that the command takes (see TakenByCommand), hidden ones
// included. The walk goes by descriptors: each folder is opened relative to the one above it
// without following a link, so a folder swapped for a link while the walk runs is not
// entered. Symbolic links are neither followed nor taken, and neither are FIFOs, devices or
// sockets. A folder that cannot be read is a failure; the walk goes on with the rest.
WalkResult WalkFolder(const std::string& folder, Command command);

}  // namespace norvane::cli
