// The named half of the front door for a build that writes no files (the browser's): a job
// that would write or rewrite a named file is refused as one whose out file cannot be made.
#include "app/jobs/stream_job.h"

namespace norvane::jobs {

JobOutcome RunNamedFileJob(const FileJob&) {
  return Refused(FileCommandResult::CannotOpenOut, 0);
}

}  // namespace norvane::jobs
