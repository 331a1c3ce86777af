#pragma once

#include <optional>

#include "app/age/byte_stream.h"
#include "app/jobs/file_format.h"
#include "app/jobs/file_job.h"
#include "platform/file.h"

namespace norvane::jobs {

// The front door in two halves. The stream half (stream_job.cpp) reads and writes bytes
// from and to streams and the caller's own ends, and needs no file of its own to write; the
// named half writes named files and rewrites them in place (named_file_job.cpp, or
// streams_only.cpp in a build that writes no files, the browser's).

// The format whose first bytes the input on in has.
const FileFormat& Recognise(PeekingReader& in);

// A job refused before it read a byte.
JobOutcome Refused(FileCommandResult result, int systemError);

// Where a stream job with a named out puts its result: a temporary file beside the name,
// named once it is whole.
class NamedOut {
 public:
  virtual ~NamedOut() = default;
  // inStatus: the named in file's, whose permission bits a new file keeps; null for a
  // stream. An outcome when the out file cannot be made.
  virtual std::optional<JobOutcome> Open(const FileJob& job,
                                         const platform::FileStatus* inStatus) = 0;
  virtual age::ByteSink& Sink() = 0;
  virtual void Commit() = 0;
};

// Encrypt, Decrypt or Migrate with a stream on one side (standard input or output, or the
// caller's own): the bytes go from a source to a sink as they come. namedOut: the out, when
// the job names one.
JobOutcome RunStream(const FileJob& job, NamedOut* namedOut);
// The passphrase against a file, its own or a stream, which only a look at its first bytes
// tells.
JobOutcome VerifyJob(const FileJob& job);

// The named half: jobs that write a named file, from a named file or a stream, or rewrite
// one in place.
JobOutcome RunNamedFileJob(const FileJob& job);

}  // namespace norvane::jobs
