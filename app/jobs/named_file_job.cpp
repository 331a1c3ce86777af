// The front door's named half: jobs that write a named file or rewrite one in place.
#include <cerrno>

#include "app/age/age_file_writer.h"
#include "app/age/migrate_command.h"
#include "app/jobs/job_options.h"
#include "app/jobs/named_file_format.h"
#include "app/jobs/stream_job.h"
#include "platform/output_file.h"

namespace norvane::jobs {

namespace {

const NamedFileFormat& FilesOf(Format format) {
  return format == Format::Age ? AgeFiles() : ContainerFiles();
}

// A stream job's named out: written to a temporary file and named once it is whole.
class NamedOutputFile final : public NamedOut {
 public:
  explicit NamedOutputFile(const FileJob& job)
      : output_(platform::OutputFile::Temporary::PreferUnnamed,
                job.options.replaceExisting ? platform::OutputFile::Existing::Replace
                                            : platform::OutputFile::Existing::Refuse),
        sink_(output_) {}

  std::optional<JobOutcome> Open(const FileJob& job,
                                 const platform::FileStatus* inStatus) override {
    // Plaintext from a stream has no bits to keep: it is the caller's alone.
    if (inStatus != nullptr && inStatus->IsRegular()) {
      output_.SetNewFileMode(inStatus->permissions);
    } else if (job.action != Action::Encrypt) {
      output_.SetNewFileMode(platform::kPrivateFileMode);
    }
    errno = 0;
    if (!output_.Open(platform::ResolveAgainst(job.options.baseFolder, job.out.name))) {
      return Refused(FileCommandResult::CannotOpenOut, errno);
    }
    return std::nullopt;
  }
  age::ByteSink& Sink() override { return sink_; }
  void Commit() override { output_.Commit(); }

 private:
  platform::OutputFile output_;
  age::OutputFileSink sink_;
};

}  // namespace

JobOutcome RunNamedFileJob(const FileJob& job) {
  switch (job.action) {
    case Action::Migrate:
      return JobOutcomeOf(
          age::MigrateContainerCommand(
              job.in.name, job.out.name, job.passphrase->ContainerForm(), job.newPassphrase->Utf8(),
              {CiphersFor(job), job.cipher ? nullptr : job.options.checkBlocks}, AgeOptions(job)),
          Format::Age);
    case Action::Rekey:
      return FilesOf(job.format != Format::Detect ? job.format
                                                  : FormatOf(job.in, job.options.baseFolder))
          .Rekey(job);
    case Action::Verify:
    case Action::Encrypt:
    case Action::Decrypt:
      break;
  }
  if (job.in.IsStream()) {
    NamedOutputFile out(job);
    return RunStream(job, &out);
  }
  if (job.action == Action::Encrypt) {
    return JobOutcomeOf(FilesOf(job.format).EncryptFile(job), job.format);
  }
  const Format format =
      job.format != Format::Detect ? job.format : FormatOf(job.in, job.options.baseFolder);
  return JobOutcomeOf(FilesOf(format).DecryptFile(job), format);
}

}  // namespace norvane::jobs
