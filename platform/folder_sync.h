#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/file.h"

namespace norvane::platform {

// The folders a run of many file commands named results in, each flushed once when the run is
// done instead of once per file: a new name is durable only once its folder is, so the run
// reports success only after Sync. Safe to share between the threads of a run.
class FolderSyncs {
 public:
  FolderSyncs() = default;
  FolderSyncs(const FolderSyncs&) = delete;
  FolderSyncs& operator=(const FolderSyncs&) = delete;

  // Keeps a handle of the open folder, once per folder.
  void Add(FileView folder);
  // The same for a shared open folder; the one added last is known without a look.
  void Add(const std::shared_ptr<const File>& folder);

  // Flushes every folder added; raises InOutError for the first that fails (a file system
  // that cannot flush a folder at all is not a failure). The list is empty afterwards.
  void Sync();

 private:
  std::mutex mutex_;
  std::map<FileIdentity, File> folders_;
  std::shared_ptr<const File> last_;
};

}  // namespace norvane::platform
