// The front door: one function that runs a file job, whichever format it reads or writes.
#include <cerrno>
#include <optional>

#include "app/age/age_file_writer.h"
#include "app/age/age_writer.h"
#include "app/age/migrate_command.h"
#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/passphrase_rules.h"
#include "app/jobs/file_format.h"
#include "app/jobs/job_options.h"
#include "platform/output_file.h"

namespace norvane::jobs {

JobPassphrase::JobPassphrase(SecretBytes utf8,
                             const std::function<SecretBytes(const SecretBytes&)>& toContainer)
    : utf8_(std::move(utf8)) {
  try {
    container_ = toContainer ? toContainer(utf8_) : PassphraseUtf8ToBytes(utf8_.View());
  } catch (const Exception& error) {
    refusal_ = error;
  }
}

JobPassphrase JobPassphrase::ContainerOnly(SecretBytes bytes) {
  JobPassphrase passphrase;
  passphrase.container_ = std::move(bytes);
  return passphrase;
}

std::string_view JobPassphrase::ContainerForm() const {
  if (!container_) throw refusal_.value();
  return container_->View();
}

namespace {

// The formats a job may read, in the order they are asked; the container, which claims
// anything, comes last.
const FileFormat* const kFormats[] = {&AgeFormat(), &ContainerFormat()};

const FileFormat& Named(Format format) {
  return format == Format::Age ? AgeFormat() : ContainerFormat();
}

const FileFormat& Recognise(PeekingReader& in) {
  for (const FileFormat* format : kFormats) {
    if (format->Recognises(in.Peek(format->RecogniseBytes()))) return *format;
  }
  return ContainerFormat();
}

JobOutcome Refused(FileCommandResult result, int systemError) {
  JobOutcome outcome = JobOutcomeOf(MakeFileCommandOutcome(result), Format::Detect);
  outcome.systemError = systemError;
  return outcome;
}

bool SameFile(platform::FileView file, const platform::FileStatus& other) {
  platform::FileStatus status;
  return platform::StatusOf(file, status) && status.IsRegular() &&
         status.identity == other.identity;
}

// The reader of a stream's in side: the caller's source, standard input, or the named file.
PeekingReader& StreamIn(const FileJob& job, PeekingReader& fileReader,
                        std::optional<PeekingReader>& callerReader) {
  if (job.in.source != nullptr) return callerReader.emplace(*job.in.source);
  if (job.in.standard) return job.standardInput ? *job.standardInput : StandardInputReader();
  return fileReader;
}

// Migrate into a stream: the container is decrypted straight into the age file, which is
// begun only once the container's check block has matched, so a wrong passphrase costs no
// scrypt work and gives the sink no byte.
FileCommandOutcome MigrateStream(const FileJob& job, PeekingReader& in, age::ByteSink& out) {
  class BegunOnFirstByte final : public age::ByteSink {
   public:
    BegunOnFirstByte(age::ByteSink& out, const FileJob& job) : out_(out), job_(job) {}
    void Write(const std::uint8_t* data, std::size_t size) override { Begin().Write(data, size); }
    age::AgeWriter& Begin() {
      if (!writer_) {
        writer_.emplace(out_, job_.newPassphrase->Utf8(),
                        age::WriteSettings{.workFactor = job_.options.workFactor,
                                           .armor = job_.options.armor,
                                           .threads = EffectiveThreads(job_.options.parallel),
                                           .digest = false});
      }
      return *writer_;
    }

   private:
    age::ByteSink& out_;
    const FileJob& job_;
    std::optional<age::AgeWriter> writer_;
  } sink(out, job);
  const FileCommandOutcome decrypted = ContainerFormat().DecryptStream(job, in, sink);
  if (decrypted.result != FileCommandResult::Decrypted) return decrypted;
  sink.Begin().Finish();  // an empty container still makes an age file
  FileCommandOutcome outcome = MakeFileCommandOutcome(FileCommandResult::Encrypted);
  outcome.cipher = decrypted.cipher;
  return outcome;
}

// A stream on one side (standard input or output, or the caller's own): the bytes go from a
// source to a sink as they come; a named out is still written to a temporary file and named
// once it is whole.
JobOutcome RunStream(const FileJob& job) {
  const bool encrypt = job.action == Action::Encrypt;
  const bool namedIn = !job.in.IsStream();
  const bool namedOut = !job.out.IsStream();
  platform::InputFile file;
  if (namedIn) {
    errno = 0;
    if (!file.Open(platform::ResolveAgainst(job.options.baseFolder, job.in.name))) {
      return Refused(FileCommandResult::CannotOpenIn, errno);
    }
    if (job.out.standard && SameFile(platform::StandardOutput(), file.Status())) {
      return Refused(FileCommandResult::EqualNames, 0);
    }
  }
  platform::OutputFile output(platform::OutputFile::Temporary::PreferUnnamed,
                              job.options.replaceExisting ? platform::OutputFile::Existing::Replace
                                                          : platform::OutputFile::Existing::Refuse);
  // Plaintext from a stream has no bits to keep: it is the caller's alone.
  if (namedIn && file.Status().IsRegular()) {
    output.SetNewFileMode(file.Status().permissions);
  } else if (!encrypt) {
    output.SetNewFileMode(platform::kPrivateFileMode);
  }
  if (namedOut) {
    errno = 0;
    if (!output.Open(platform::ResolveAgainst(job.options.baseFolder, job.out.name))) {
      return Refused(FileCommandResult::CannotOpenOut, errno);
    }
  }
  // The formats see a stream's progress without a total; a named in file has one.
  FileJob streamed = job;
  const std::uint64_t total = namedIn ? file.KnownSize() : 0;
  if (job.options.progress) {
    streamed.options.progress = [&job, total](std::uint64_t done, std::uint64_t) {
      return job.options.progress(done, total);
    };
  }
  const ProgressCallback& progress = streamed.options.progress;
  ProgressReport cancel(progress, 0);
  FdSource fileSource = CancellableSource(file.Handle(), cancel);
  PeekingReader fileReader(fileSource);
  std::optional<PeekingReader> callerReader;
  PeekingReader& in = StreamIn(job, fileReader, callerReader);
  age::FdSink toStandardOutput(platform::StandardOutput());
  age::OutputFileSink toFile(output);
  age::ByteSink& out = job.out.sink       ? *job.out.sink
                       : job.out.standard ? static_cast<age::ByteSink&>(toStandardOutput)
                                          : toFile;

  JobOutcome outcome;
  if (job.action == Action::Migrate) {
    outcome = JobOutcomeOf(MigrateStream(streamed, in, out), Format::Age);
  } else {
    const FileFormat& format =
        encrypt || job.format != Format::Detect ? Named(job.format) : Recognise(in);
    outcome = JobOutcomeOf(
        encrypt ? format.EncryptStream(streamed, in, out) : format.DecryptStream(streamed, in, out),
        &format == &AgeFormat() ? Format::Age : Format::Container);
  }
  if (outcome.result == FileCommandResult::IncorrectPassphrase) return outcome;
  if (namedOut) output.Commit();
  return outcome;
}

// The passphrase against a file, its own or standard input, which only a look at its first
// bytes tells.
JobOutcome Verify(const FileJob& job) {
  platform::InputFile file;
  if (!job.in.IsStream()) {
    errno = 0;
    const bool opened =
        job.in.walked != nullptr
            ? file.Open(*job.in.walked)
            : file.Open(platform::ResolveAgainst(job.options.baseFolder, job.in.name));
    if (!opened) return Refused(FileCommandResult::CannotOpenIn, errno);
  }
  ProgressReport cancel(job.options.progress, 0);
  FdSource fileSource = CancellableSource(file.Handle(), cancel);
  PeekingReader fileReader(fileSource);
  std::optional<PeekingReader> callerReader;
  PeekingReader& in = StreamIn(job, fileReader, callerReader);
  return (job.format != Format::Detect ? Named(job.format) : Recognise(in)).Verify(job, in);
}

}  // namespace

Format FormatOf(const Endpoint& in, const std::string& baseFolder) {
  if (in.IsStream()) return Format::Detect;
  // Only a regular file is looked into: the bytes of a pipe would be gone. A walked file is
  // looked at through its entry, so a link put in its place is not followed even for that
  // look; one that cannot be read is left to its own job to report.
  platform::InputFile file;
  const bool opened = in.walked != nullptr
                          ? file.Open(*in.walked)
                          : file.Open(platform::ResolveAgainst(baseFolder, in.name), true);
  if (!opened || !file.Status().IsRegular()) return Format::Container;
  try {
    FdSource source(file.Handle());
    PeekingReader reader(source);
    return &Recognise(reader) == &AgeFormat() ? Format::Age : Format::Container;
  } catch (const InOutError&) {
    return Format::Container;
  }
}

bool StartsLikeAge(PeekingReader& in) {
  return &Recognise(in) == &AgeFormat();
}

JobOutcome RunFileJob(const FileJob& job) {
  switch (job.action) {
    case Action::Migrate:
      if (job.in.source != nullptr || job.out.sink != nullptr) return RunStream(job);
      return JobOutcomeOf(
          age::MigrateContainerCommand(
              job.in.name, job.out.name, job.passphrase->ContainerForm(), job.newPassphrase->Utf8(),
              {CiphersFor(job), job.cipher ? nullptr : job.options.checkBlocks}, AgeOptions(job)),
          Format::Age);
    case Action::Verify:
      return Verify(job);
    case Action::Rekey:
      return Named(job.format != Format::Detect ? job.format
                                                : FormatOf(job.in, job.options.baseFolder))
          .Rekey(job);
    case Action::Encrypt:
    case Action::Decrypt:
      break;
  }
  if (job.in.IsStream() || job.out.IsStream()) return RunStream(job);
  if (job.action == Action::Encrypt) {
    return JobOutcomeOf(Named(job.format).EncryptFile(job), job.format);
  }
  const Format format =
      job.format != Format::Detect ? job.format : FormatOf(job.in, job.options.baseFolder);
  return JobOutcomeOf(Named(format).DecryptFile(job), format);
}

std::string CipherName(std::size_t index) {
  return CiphersFor(FileJob{}).Item(index).text;
}

}  // namespace norvane::jobs
