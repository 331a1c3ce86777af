// The container's named files as the front door writes and rewrites them.
#include <optional>

#include "app/commands/container_cipher.h"
#include "app/commands/rekey_command.h"
#include "app/jobs/job_options.h"
#include "app/jobs/named_file_format.h"

namespace norvane::jobs {

namespace {

class ContainerNamedFiles final : public NamedFileFormat {
 public:
  FileCommandOutcome EncryptFile(const FileJob& job) const override {
    return EncryptFileCommand(job.in.name, job.out.name, job.passphrase->ContainerForm(),
                              CiphersFor(job), ContainerOptions(job));
  }

  FileCommandOutcome DecryptFile(const FileJob& job) const override {
    const std::string_view passphrase = job.passphrase->ContainerForm();
    const AlgorithmList& ciphers = CiphersFor(job);
    FileCommandOptions options = ContainerOptions(job);
    std::optional<ContainerCheckBlocks> own;
    if (!job.cipher && !options.candidates) options.candidates = &own.emplace(passphrase, ciphers);
    return DecryptFileCommand(job.in.name, job.out.name, passphrase, ciphers, options);
  }

  JobOutcome Rekey(const FileJob& job) const override {
    const std::string_view passphrase = job.passphrase->ContainerForm();
    const std::string_view newPassphrase = job.newPassphrase->ContainerForm();
    const AlgorithmList& from = CiphersFor(job);
    RekeyOptions options;
    options.progress = job.options.progress;
    options.parallel = job.options.parallel;
    options.walked = job.in.walked;
    std::optional<ContainerCheckBlocks> own;
    if (!job.cipher) {
      options.candidates =
          job.options.checkBlocks ? job.options.checkBlocks : &own.emplace(passphrase, from);
    }
    const RekeyOutcome rekeyed =
        RekeyContainerFile(platform::ResolveAgainst(job.options.baseFolder, job.in.name),
                           passphrase, from, newPassphrase, NewCiphersFor(job), options);
    JobOutcome outcome = RekeyOutcomeOf(rekeyed.result, rekeyed.systemError, Format::Container);
    outcome.oldCipher = rekeyed.from;
    outcome.cipher = rekeyed.to;
    return outcome;
  }
};

}  // namespace

const NamedFileFormat& ContainerFiles() {
  static const ContainerNamedFiles format;
  return format;
}

}  // namespace norvane::jobs
