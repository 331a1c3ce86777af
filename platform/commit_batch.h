#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/folder_sync.h"

namespace norvane::platform {

class OutputFile;

// Finished results of a run of many files, made durable together instead of one flush each:
// a flush per file costs a journal commit per file on a real disk, and threads that flush at
// once wait on each other. Results wait unnamed (or under their private temporary names);
// once limit are waiting, or at Flush, one flush of each file system makes them all durable,
// and only then is each one named and its folder handed to folders. So no name ever points
// at a result that is not whole and durable. Safe to share between the threads of a run.
class CommitBatch {
 public:
  CommitBatch(FolderSyncs& folders, std::size_t limit);
  // Names what is still waiting; call Flush first to hear of failures.
  ~CommitBatch();
  CommitBatch(const CommitBatch&) = delete;
  CommitBatch& operator=(const CommitBatch&) = delete;

  // How many results a run may keep waiting: each holds an open file.
  static std::size_t LimitForDescriptors() noexcept;

  // Takes over a finished result (its Commit does this); flushes the batch when it is full.
  // Raises what a flush raises for this result itself.
  void Take(OutputFile& result);

  // Makes every waiting result durable and named. A result that cannot be (a file that
  // appeared under its name, a failed flush) is discarded, and its failed callback hears why.
  void Flush();

 private:
  struct Waiting;

  std::vector<std::unique_ptr<Waiting>> TakeWaiting();
  void MakeDurableAndName(std::vector<std::unique_ptr<Waiting>> batch);

  FolderSyncs& folders_;
  std::size_t limit_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Waiting>> waiting_;
};

}  // namespace norvane::platform
