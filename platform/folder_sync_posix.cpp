/*
 * Collects one duplicated descriptor per distinct folder, keyed by file identity, and fsyncs them
 * together in Sync. The mutex guards both the map and the last folder added.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/file_posix.h"
#include "platform/folder_sync.h"

namespace norvane::platform {

void FolderSyncs::Add(FileView folder) {
  const int folderFd = Descriptor(folder);
  struct stat status {};
  if (::fstat(folderFd, &status) != 0) throw InOutError::FromSystemError(errno);
  const std::lock_guard lock(mutex_);
  auto [entry, added] = folders_.try_emplace(IdentityOf(status));
  if (!added) return;
  entry->second = File(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
  if (!entry->second.IsOpen()) {
    const int error = errno;
    // The empty placeholder must go, or a later Add of this folder would take it as already held.
    folders_.erase(entry);
    throw InOutError::FromOutputSystemError(error);
  }
}

void FolderSyncs::Add(const std::shared_ptr<const File>& folder) {
  {
    // The results of a run come folder after folder: most are in the one before.
    const std::lock_guard lock(mutex_);
    if (folder == last_) return;
  }
  Add(*folder);
  const std::lock_guard lock(mutex_);
  // Set only once Add has returned, so a folder whose Add threw is tried again.
  last_ = folder;
}

void FolderSyncs::Sync() {
  const std::lock_guard lock(mutex_);
  last_.reset();
  // Moving the map out leaves the list empty even when a flush below throws.
  auto folders = std::move(folders_);
  folders_.clear();
  for (auto& [identity, folder] : folders) {
    if (::fsync(Descriptor(folder)) != 0 && errno != EINVAL)
      throw InOutError::FromSystemError(errno);
  }
}

}  // namespace norvane::platform
