#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "platform/commit_batch.h"
#include "platform/errors.h"
#include "platform/file_posix.h"
#include "platform/output_file.h"

namespace norvane::platform {

struct CommitBatch::Waiting {
  OutputFile file;
  std::function<void(std::exception_ptr)> failed;
};

CommitBatch::CommitBatch(FolderSyncs& folders, std::size_t limit)
    : folders_(folders), limit_(std::max<std::size_t>(limit, 1)) {}

CommitBatch::~CommitBatch() {
  try {
    Flush();
  } catch (...) {
    // Each failure went to its own callback; nothing is left to say here.
  }
}

std::size_t CommitBatch::LimitForDescriptors() noexcept {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  // A quarter of what the process may open, so the inputs, folders and threads keep theirs.
  return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur) / 4, 1, 1024);
}

void CommitBatch::Take(OutputFile& result) {
  // Its bits are flushed with its bytes where nothing but the final name will ever show it.
  result.GiveModeBeforeNaming();
  auto waiting = std::make_unique<Waiting>();
  OutputFile& file = waiting->file;
  file.folder_ = result.folder_;
  file.file_ = std::move(result.file_);
  file.finalName_ = result.finalName_;
  file.temporaryName_ = std::move(result.temporaryName_);
  file.existing_ = result.existing_;
  file.finalMode_ = result.finalMode_;
  file.found_ = result.found_;
  file.modeGiven_ = result.modeGiven_;
  file.beforeNaming_ = std::move(result.beforeNaming_);
  waiting->failed = std::move(result.batchFailed_);
  result.temporaryName_.clear();
  result.committed_ = true;
  std::vector<std::unique_ptr<Waiting>> full;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(waiting));
    if (waiting_.size() >= limit_) full = std::move(waiting_);
    if (!full.empty()) waiting_.clear();
  }
  if (!full.empty()) MakeDurableAndName(std::move(full));
}

void CommitBatch::Flush() {
  std::vector<std::unique_ptr<Waiting>> batch;
  {
    const std::lock_guard lock(mutex_);
    batch = std::move(waiting_);
    waiting_.clear();
  }
  MakeDurableAndName(std::move(batch));
}

void CommitBatch::MakeDurableAndName(std::vector<std::unique_ptr<Waiting>> batch) {
  if (batch.empty()) return;
  // One flush of each file system the batch wrote to; where that fails, each file's own.
  // A result is on its folder's file system; results come folder after folder.
  std::set<dev_t> flushed;
  const File* lastFolder = nullptr;
  int failure = 0;
  for (const auto& waiting : batch) {
    const File* folder = waiting->file.folder_.get();
    if (folder == lastFolder) continue;
    lastFolder = folder;
    struct stat status {};
    if (::fstat(Descriptor(*folder), &status) != 0) {
      failure = errno;
      break;
    }
    if (!flushed.insert(status.st_dev).second) continue;
    if (::syncfs(Descriptor(waiting->file.file_)) != 0) {
      failure = errno;
      break;
    }
  }
  for (auto& waiting : batch) {
    OutputFile& file = waiting->file;
    try {
      if (failure != 0 && ::fsync(Descriptor(file.file_)) != 0)
        throw InOutError::FromSystemError(errno);
      file.Name(true);
      file.file_.Close();
      folders_.Add(file.folder_);
    } catch (...) {
      file.Discard();
      if (waiting->failed) waiting->failed(std::current_exception());
    }
  }
}

}  // namespace norvane::platform
