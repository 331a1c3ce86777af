#include "platform/folder_sync.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

// A folder is flushed through a handle that may write: NTFS then commits the names in it.
// The walk's handles may only list, so the folder is opened again by where it is now.
File FolderForFlush(FileView folder) {
  return File(windows::AsNative(
      ::CreateFileW(windows::PathOf(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
}

}  // namespace

void FolderSyncs::Add(FileView folder) {
  const FileIdentity identity = StatusOf(folder).identity;
  const std::lock_guard lock(mutex_);
  if (folders_.contains(identity)) return;
  folders_.emplace(identity, FolderForFlush(folder));
}

void FolderSyncs::Add(const std::shared_ptr<const File>& folder) {
  {
    const std::lock_guard lock(mutex_);
    if (last_ == folder) return;
    last_ = folder;
  }
  Add(folder->View());
}

void FolderSyncs::Sync() {
  std::map<FileIdentity, File> folders;
  {
    const std::lock_guard lock(mutex_);
    folders.swap(folders_);
    last_.reset();
  }
  for (auto& [identity, folder] : folders) {
    // A folder that cannot be opened to write, or a file system that flushes no folders (FAT,
    // a network share), has nothing more to give: its files were flushed one by one.
    if (!folder.IsOpen() || ::FlushFileBuffers(windows::AsHandle(folder))) continue;
    const DWORD error = ::GetLastError();
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
        error == ERROR_ACCESS_DENIED)
      continue;
    windows::ThrowInOut(windows::ErrnoOf(error));
  }
}

}  // namespace norvane::platform
