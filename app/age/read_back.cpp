#include "app/age/read_back.h"

#include <algorithm>
#include <cerrno>

#include "app/age/age_errors.h"
#include "app/commands/errors.h"

namespace norvane::age {

std::size_t CountedSource::Read(std::uint8_t* data, std::size_t size) {
  const std::size_t got = source_.Read(data, size);
  count_ += got;
  return got;
}

std::function<void()> ReportAfterBatch(const CountedSource& source,
                                       const ProgressCallback& progress, std::uint64_t total) {
  if (!progress) return {};
  return [&source, progress, total] {
    if (!progress(source.Count(), total)) throw OperationCancelled();
  };
}

ProgressCallback HalfOfTwo(const ProgressCallback& progress, std::uint64_t offset,
                           std::uint64_t size) {
  if (!progress) return {};
  return [progress, offset, size](std::uint64_t done, std::uint64_t total) {
    const std::uint64_t scaled = total == 0 ? std::min(done, size) : done * size / total;
    return progress(offset + scaled, 2 * size);
  };
}

void PieceDigestSink::Write(const std::uint8_t* data, std::size_t size) {
  digests_.Add(data, size);
  if (next_) next_->Write(data, size);
}

bool DigestWritten(const platform::OutputFile& output, std::string_view passphrase,
                   ReadSettings settings, const ProgressCallback& progress, PieceDigests& digests) {
  const platform::File back = output.ReadBack();
  if (!back.IsOpen()) {
    throw AgeError(ErrorCode::AgeFileCannotBeReadBack);
  }
  platform::FileStatus status;
  if (!platform::StatusOf(back, status)) throw InOutError::FromOutputSystemError(errno);
  FdSource file(back);
  CountedSource counted(file);
  settings.afterBatch = ReportAfterBatch(counted, progress, status.size);
  PieceDigestSink sink(digests);
  if (DecryptAge(counted, passphrase, sink, settings) != ReadResult::Opened) return false;
  digests.Finish();
  return true;
}

}  // namespace norvane::age
