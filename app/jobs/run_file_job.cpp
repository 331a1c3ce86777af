// The front door: one function that runs a file job, whichever format it reads or writes,
// handing it to the half of the door that its ends need.
#include "app/jobs/stream_job.h"

namespace norvane::jobs {

namespace {

// A job into the caller's sink or onto standard output, which needs no file to write.
bool WritesNoFile(const FileJob& job) {
  if (job.action == Action::Migrate) return job.in.source != nullptr || job.out.sink != nullptr;
  return job.out.IsStream();
}

}  // namespace

JobOutcome RunFileJob(const FileJob& job) {
  switch (job.action) {
    case Action::Verify:
      return VerifyJob(job);
    case Action::Rekey:
      return RunNamedFileJob(job);
    case Action::Migrate:
    case Action::Encrypt:
    case Action::Decrypt:
      break;
  }
  return WritesNoFile(job) ? RunStream(job, nullptr) : RunNamedFileJob(job);
}

}  // namespace norvane::jobs
