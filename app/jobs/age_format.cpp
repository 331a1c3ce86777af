// age files as a format of the front door.
#include "app/age/age_commands.h"
#include "app/age/age_reader.h"
#include "app/age/age_verify.h"
#include "app/age/stream_reading.h"
#include "app/jobs/file_format.h"
#include "app/jobs/job_options.h"

namespace norvane::jobs {

namespace {

class Age final : public FileFormat {
 public:
  std::size_t RecogniseBytes() const noexcept override { return age::kAgeDetectBytes; }
  bool Recognises(std::span<const std::uint8_t> first) const noexcept override {
    return age::StartsLikeAge(first);
  }
  std::string_view Ending() const noexcept override { return ".age"; }

  FileCommandOutcome EncryptStream(const FileJob& job, ByteSource& in,
                                   age::ByteSink& out) const override {
    return age::EncryptAgeStream(in, out, job.passphrase->Utf8(), AgeOptions(job));
  }
  FileCommandOutcome DecryptStream(const FileJob& job, ByteSource& in,
                                   const platform::FileStatus& inStatus,
                                   age::ByteSink& out) const override {
    return MakeFileCommandOutcome(age::DecryptAll(in, inStatus, job.passphrase->Utf8(), out,
                                                  AgeOptions(job)) == age::ReadResult::Opened
                                      ? FileCommandResult::Decrypted
                                      : FileCommandResult::IncorrectPassphrase);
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
};

}  // namespace

const FileFormat& AgeFormat() {
  static const Age format;
  return format;
}

}  // namespace norvane::jobs
