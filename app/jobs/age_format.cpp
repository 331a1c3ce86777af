// age files as a format of the front door.
#include "app/age/age_commands.h"
#include "app/age/age_rekey.h"
#include "app/age/age_verify.h"
#include "app/jobs/file_format.h"
#include "app/jobs/job_options.h"

namespace norvane::jobs {

namespace {

class Age final : public FileFormat {
 public:
  std::size_t RecogniseBytes() const noexcept override { return age::kAgeDetectBytes; }
  bool Recognises(std::span<const std::uint8_t> first) const noexcept override {
    return age::LooksLikeAge(first);
  }
  std::string_view Ending() const noexcept override { return ".age"; }

  FileCommandOutcome EncryptFile(const FileJob& job) const override {
    return age::EncryptAgeFileCommand(job.in.name, job.out.name, job.passphrase->Utf8(),
                                      AgeOptions(job));
  }
  FileCommandOutcome DecryptFile(const FileJob& job) const override {
    return age::DecryptAgeFileCommand(job.in.name, job.out.name, job.passphrase->Utf8(),
                                      AgeOptions(job));
  }
  FileCommandOutcome EncryptStream(const FileJob& job, ByteSource& in,
                                   age::ByteSink& out) const override {
    return age::EncryptAgeStream(in, out, job.passphrase->Utf8(), AgeOptions(job));
  }
  FileCommandOutcome DecryptStream(const FileJob& job, ByteSource& in,
                                   age::ByteSink& out) const override {
    return age::DecryptAgeStream(in, out, job.passphrase->Utf8(), AgeOptions(job));
  }

  JobOutcome Verify(const FileJob& job, ByteSource& in) const override {
    const std::optional<age::OpenedAgeHeader> opened =
        age::OpenAgeHeader(in, job.passphrase->Utf8(), job.options.maxWorkFactor);
    JobOutcome outcome =
        JobOutcomeOf(MakeFileCommandOutcome(opened ? FileCommandResult::Decrypted
                                                   : FileCommandResult::IncorrectPassphrase),
                     Format::Age);
    if (opened) outcome.workFactor = opened->workFactor;
    return outcome;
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

const FileFormat& AgeFormat() {
  static const Age format;
  return format;
}

}  // namespace norvane::jobs
