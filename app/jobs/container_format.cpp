// The container as a format of the front door.
#include <optional>

#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/jobs/file_format.h"
#include "app/jobs/job_options.h"

namespace norvane::jobs {

namespace {

ByteSink ToSink(age::ByteSink& out) {
  return [&out](const std::uint8_t* data, std::size_t size) { out.Write(data, size); };
}

class Container final : public FileFormat {
 public:
  std::size_t RecogniseBytes() const noexcept override { return 0; }
  // A container has no mark of its own: whatever no other format claims is read as one, and
  // its check block decides.
  bool Recognises(std::span<const std::uint8_t>) const noexcept override { return true; }
  std::string_view Ending() const noexcept override { return "~nrv"; }

  FileCommandOutcome EncryptStream(const FileJob& job, ByteSource& in,
                                   age::ByteSink& out) const override {
    norvane::EncryptStream(in, ToSink(out), job.passphrase->ContainerForm(),
                           CiphersFor(job).SelectedCipher(), job.options.progress);
    return MakeFileCommandOutcome(FileCommandResult::Encrypted);
  }

  FileCommandOutcome DecryptStream(const FileJob& job, ByteSource& in, const platform::FileStatus&,
                                   age::ByteSink& out) const override {
    const std::string_view passphrase = job.passphrase->ContainerForm();
    const AlgorithmList& ciphers = CiphersFor(job);
    if (job.cipher) {
      const bool opened = norvane::DecryptStream(in, ToSink(out), passphrase,
                                                 ciphers.SelectedCipher(), job.options.progress);
      return MakeFileCommandOutcome(opened ? FileCommandResult::Decrypted
                                           : FileCommandResult::IncorrectPassphrase);
    }
    std::optional<ContainerCheckBlocks> own;
    const ContainerCheckBlocks& candidates =
        job.options.checkBlocks ? *job.options.checkBlocks : own.emplace(passphrase, ciphers);
    const std::optional<std::size_t> found = DecryptStreamOfAnyCipher(
        in, ToSink(out), passphrase, candidates, ciphers, job.options.progress);
    FileCommandOutcome outcome = MakeFileCommandOutcome(
        found ? FileCommandResult::Decrypted : FileCommandResult::IncorrectPassphrase);
    outcome.cipher = found;
    return outcome;
  }

  JobOutcome Verify(const FileJob& job, ByteSource& in) const override {
    const std::string_view passphrase = job.passphrase->ContainerForm();
    const AlgorithmList& ciphers = CiphersFor(job);
    std::optional<ContainerCheckBlocks> own;
    if (!job.options.checkBlocks) {
      if (job.cipher) {
        // The named cipher alone is tried.
        const AlgorithmItem& named = ciphers.Item(static_cast<std::size_t>(*job.cipher));
        AlgorithmList one;
        one.Add(named.text, named.cipher);
        own.emplace(passphrase, one);
      } else {
        own.emplace(passphrase, ciphers);
      }
    }
    std::optional<std::size_t> found =
        IdentifyContainer(in, job.options.checkBlocks ? *job.options.checkBlocks : *own);
    if (found && job.cipher) found = static_cast<std::size_t>(*job.cipher);
    JobOutcome outcome =
        JobOutcomeOf(MakeFileCommandOutcome(found ? FileCommandResult::Decrypted
                                                  : FileCommandResult::IncorrectPassphrase),
                     Format::Container);
    outcome.cipher = found;
    return outcome;
  }
};

}  // namespace

const FileFormat& ContainerFormat() {
  static const Container format;
  return format;
}

}  // namespace norvane::jobs
