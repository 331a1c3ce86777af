#include "cli/tree_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "cli/messages.h"
#include "cli/tree_names.h"

namespace norvane::cli {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entries of one open folder by name, so that the order of the files does not depend on
// the file system. The folder's descriptor stays open: fdopendir reads a copy of it.
bool ReadEntries(int folder, std::vector<std::string>& names, int& error) {
  const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (dir == nullptr) {
    error = errno;
    if (copy >= 0) ::close(copy);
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

void Walk(const std::shared_ptr<const FileDescriptor>& folder, const std::string& path,
          Command command, WalkResult& result) {
  std::vector<std::string> names;
  int error = 0;
  if (!ReadEntries(folder->Get(), names, error)) {
    result.failures.push_back(path + ": " + SystemReason(error));
    if (names.empty()) return;
  }
  for (const std::string& name : names) {
    const std::string child = ChildPath(path, name);
    struct stat status {};
    if (::fstatat(folder->Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      result.failures.push_back(child + ": " + SystemReason(errno));
    } else if (S_ISDIR(status.st_mode)) {
      auto sub = std::make_shared<const FileDescriptor>(
          ::openat(folder->Get(), name.c_str(), kFolderFlags));
      if (!sub->IsOpen()) {
        // ELOOP: a link put in its place since the look.
        result.failures.push_back(child + ": " + SystemReason(errno));
      } else {
        Walk(sub, child, command, result);
      }
    } else if (S_ISREG(status.st_mode) && TakenByCommand(command, name)) {
      result.files.push_back({child,
                              {folder, name, status.st_dev, status.st_ino,
                               static_cast<std::uint64_t>(status.st_size)}});
    }
  }
}

}  // namespace

WalkResult WalkFolder(const std::string& folder, Command command) {
  WalkResult result;
  // The folder named is opened as the user named it, links included; below it, none.
  auto top = std::make_shared<const FileDescriptor>(
      ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!top->IsOpen()) {
    result.failures.push_back(folder + ": " + SystemReason(errno));
    return result;
  }
  Walk(top, folder, command, result);
  return result;
}

}  // namespace norvane::cli
