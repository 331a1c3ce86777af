// age files by name as the front door writes and rewrites them.
#include "app/age/age_commands.h"
#include "app/age/age_rekey.h"
#include "app/jobs/job_options.h"
#include "app/jobs/named_file_format.h"

namespace norvane::jobs {

namespace {

class AgeNamedFiles final : public NamedFileFormat {
 public:
  FileCommandOutcome EncryptFile(const FileJob& job) const override {
    return age::EncryptAgeFileCommand(job.in.name, job.out.name, job.passphrase->Utf8(),
                                      AgeOptions(job));
  }
  FileCommandOutcome DecryptFile(const FileJob& job) const override {
    return age::DecryptAgeFileCommand(job.in.name, job.out.name, job.passphrase->Utf8(),
                                      AgeOptions(job));
  }

  JobOutcome Rekey(const FileJob& job) const override {
    age::AgeRekeyOptions options;
    options.workFactor = job.options.newWorkFactor;
    options.maxWorkFactor = job.options.maxWorkFactor;
    options.progress = job.options.progress;
    options.parallel = job.options.parallel;
    options.walked = job.in.walked;
    const age::AgeRekeyOutcome rekeyed =
        age::RekeyAgeFile(platform::ResolveAgainst(job.options.baseFolder, job.in.name),
                          job.passphrase->Utf8(), job.newPassphrase->Utf8(), options);
    JobOutcome outcome = RekeyOutcomeOf(rekeyed.result, rekeyed.systemError, Format::Age);
    outcome.oldWorkFactor = rekeyed.fromWorkFactor;
    outcome.workFactor = rekeyed.toWorkFactor;
    return outcome;
  }
};

}  // namespace

const NamedFileFormat& AgeFiles() {
  static const AgeNamedFiles format;
  return format;
}

}  // namespace norvane::jobs
