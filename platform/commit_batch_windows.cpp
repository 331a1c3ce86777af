#include "platform/commit_batch.h"
#include "platform/output_file.h"

// Windows flushes a whole volume only for an administrator, so results cannot wait to be made
// durable together: each is flushed and named as it comes, and only the folder flushes are
// left to the run's end.
namespace norvane::platform {

struct CommitBatch::Waiting {};

CommitBatch::CommitBatch(FolderSyncs& folders, std::size_t limit)
    : folders_(folders), limit_(limit) {}

CommitBatch::~CommitBatch() = default;

std::size_t CommitBatch::LimitForDescriptors() noexcept {
  return 1;
}

void CommitBatch::Take(OutputFile& result) {
  result.DeferFolderSync(&folders_);
  result.Name(true);
}

void CommitBatch::Flush() {}

}  // namespace norvane::platform
