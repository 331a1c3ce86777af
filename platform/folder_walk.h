#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

// The calls a walk through folders makes: open a folder, list it, look at an entry, and go
// down into a subfolder, all relative to the open folder above so that nothing is looked up
// by its whole path again.
namespace norvane::platform {

// The folder at path, links followed as for any other program (an empty path is the current
// folder); null with errno set when it cannot be opened.
std::shared_ptr<const File> OpenFolder(const std::string& path);

// The folder name inside folder, never through a link; null with errno set when it cannot be
// opened or a link is in its place.
std::shared_ptr<const File> OpenSubfolder(const File& folder, const std::string& name);

// The names in folder but "." and "..", sorted, so that the order of the files does not depend
// on the file system. Returns 0, or the errno of a failure; names then holds what was read
// before it.
int ListFolder(const File& folder, std::vector<std::string>& names);

// The status of name in folder, a link looked at itself; false with errno set.
bool StatusInFolder(const File& folder, const std::string& name, FileStatus& status) noexcept;

}  // namespace norvane::platform
