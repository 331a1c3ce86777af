// age files as a format of the front door.
#include "app/age/age_commands.h"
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
};

}  // namespace

const FileFormat& AgeFormat() {
  static const Age format;
  return format;
}

}  // namespace norvane::jobs
