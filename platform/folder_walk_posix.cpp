/*
 * Opens, lists and examines folders through descriptors, so each step down is resolved from the
 * open folder above. OpenFolder gives the first descriptor; the other functions take a folder
 * already open. Failures are reported through errno or as its value, not thrown as an InOutError.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_posix.h"
#include "platform/folder_walk.h"

namespace norvane::platform {

namespace {

std::shared_ptr<const File> Opened(int fd) {
  auto folder = std::make_shared<const File>(fd);
  if (!folder->IsOpen()) return nullptr;
  return folder;
}

}  // namespace

std::shared_ptr<const File> OpenFolder(const std::string& path) {
  return Opened(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

std::shared_ptr<const File> OpenSubfolder(const File& folder, const std::string& name) {
  return Opened(
      ::openat(Descriptor(folder), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

int ListFolder(const File& folder, std::vector<std::string>& names) {
  // The folder's descriptor stays open: fdopendir reads a copy of it.
  const int copy = ::fcntl(Descriptor(folder), F_DUPFD_CLOEXEC, 0);
  DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
  if (dir == nullptr) {
    const int error = errno;
    // Only a failed fdopendir leaves the copy to be closed here; after success closedir closes it.
    if (copy >= 0) ::close(copy);
    return error;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared before each call because storing a name may have changed it.
    errno = 0;
  }
  // Saved before closedir and the sort, which could overwrite it.
  const int error = errno;
  ::closedir(dir);
  std::ranges::sort(names);
  return error;
}

bool StatusInFolder(const File& folder, const std::string& name, FileStatus& status) noexcept {
  struct stat found {};
  if (::fstatat(Descriptor(folder), name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) return false;
  status = ToFileStatus(found);
  return true;
}

}  // namespace norvane::platform
