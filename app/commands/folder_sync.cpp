#include "app/commands/folder_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/commands/errors.h"

namespace norvane {

void FolderSyncs::Add(int folderFd) {
  struct stat status {};
  if (::fstat(folderFd, &status) != 0) throw InOutError::FromSystemError(errno);
  const std::lock_guard lock(mutex_);
  auto [entry, added] = folders_.try_emplace({status.st_dev, status.st_ino});
  if (!added) return;
  entry->second = FileDescriptor(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
  if (!entry->second.IsOpen()) {
    const int error = errno;
    folders_.erase(entry);
    throw InOutError::FromOutputSystemError(error);
  }
}

void FolderSyncs::Add(const std::shared_ptr<const FileDescriptor>& folder) {
  {
    // The results of a run come folder after folder: most are in the one before.
    const std::lock_guard lock(mutex_);
    if (folder == last_) return;
  }
  Add(folder->Get());
  const std::lock_guard lock(mutex_);
  last_ = folder;
}

void FolderSyncs::Sync() {
  const std::lock_guard lock(mutex_);
  last_.reset();
  auto folders = std::move(folders_);
  folders_.clear();
  for (auto& [identity, folder] : folders) {
    if (::fsync(folder.Get()) != 0 && errno != EINVAL) throw InOutError::FromSystemError(errno);
  }
}

}  // namespace norvane
