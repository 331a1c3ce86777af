#include "cli/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/messages.h"
#include "cli/tree_names.h"

namespace norvane::cli {

namespace {

// The entries of one folder by name, so that the order of the files does not depend on the
// file system.
bool ReadEntries(const std::string& folder, std::vector<std::string>& names, int& error) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    error = errno;
    return false;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsEntryName(entry->d_name)) names.emplace_back(entry->d_name);
    errno = 0;
  }
  error = errno;
  ::closedir(dir);
  std::ranges::sort(names);
  return error == 0;
}

void Walk(const std::string& folder, Command command, WalkResult& result) {
  std::vector<std::string> names;
  int error = 0;
  if (!ReadEntries(folder, names, error)) {
    result.failures.push_back(folder + ": " + SystemReason(error));
    if (names.empty()) return;
  }
  for (const std::string& name : names) {
    const std::string path = ChildPath(folder, name);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      result.failures.push_back(path + ": " + SystemReason(errno));
    } else if (S_ISDIR(status.st_mode)) {
      Walk(path, command, result);
    } else if (S_ISREG(status.st_mode) && TakenByCommand(command, name)) {
      result.files.push_back(path);
    }
  }
}

}  // namespace

WalkResult WalkFolder(const std::string& folder, Command command) {
  WalkResult result;
  Walk(folder, command, result);
  return result;
}

}  // namespace norvane::cli
