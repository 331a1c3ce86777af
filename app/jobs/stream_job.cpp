// The front door's jobs that read a stream or write one, and need no file of their own to
// write: a named out of a stream job comes from the caller (NamedOut).
#include <cerrno>
#include <optional>

#include "app/age/age_writer.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/jobs/job_options.h"
#include "app/jobs/stream_job.h"

namespace norvane::jobs {

const FileFormat& Recognise(PeekingReader& in) {
  for (const FileFormat* format : Formats()) {
    if (format->Recognises(in.Peek(format->RecogniseBytes()))) return *format;
  }
  return ContainerFormat();
}

JobOutcome Refused(FileCommandResult result, int systemError) {
  JobOutcome outcome = JobOutcomeOf(MakeFileCommandOutcome(result), Format::Detect);
  outcome.systemError = systemError;
  return outcome;
}

namespace {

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
  const FileCommandOutcome decrypted = ContainerFormat().DecryptStream(job, in, {}, sink);
  if (decrypted.result != FileCommandResult::Decrypted) return decrypted;
  sink.Begin().Finish();  // an empty container still makes an age file
  FileCommandOutcome outcome = MakeFileCommandOutcome(FileCommandResult::Encrypted);
  outcome.cipher = decrypted.cipher;
  return outcome;
}

}  // namespace

JobOutcome RunStream(const FileJob& job, NamedOut* namedOut) {
  const bool encrypt = job.action == Action::Encrypt;
  const bool namedIn = !job.in.IsStream();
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
  if (namedOut != nullptr) {
    if (auto refused = namedOut->Open(job, namedIn ? &file.Status() : nullptr)) return *refused;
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
  const platform::FileStatus inStatus = namedIn ? file.Status() : platform::FileStatus{};
  age::FdSink toStandardOutput(platform::StandardOutput());
  age::ByteSink& out = job.out.sink       ? *job.out.sink
                       : job.out.standard ? static_cast<age::ByteSink&>(toStandardOutput)
                                          : namedOut->Sink();

  JobOutcome outcome;
  if (job.action == Action::Migrate) {
    outcome = JobOutcomeOf(MigrateStream(streamed, in, out), Format::Age);
  } else {
    const FileFormat& format =
        encrypt || job.format != Format::Detect ? FormatNamed(job.format) : Recognise(in);
    outcome = JobOutcomeOf(encrypt ? format.EncryptStream(streamed, in, out)
                                   : format.DecryptStream(streamed, in, inStatus, out),
                           NameOf(format));
  }
  if (outcome.result == FileCommandResult::IncorrectPassphrase) return outcome;
  if (namedOut != nullptr) namedOut->Commit();
  return outcome;
}

// The passphrase against a file, its own or standard input, which only a look at its first
// bytes tells.
JobOutcome VerifyJob(const FileJob& job) {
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
  return (job.format != Format::Detect ? FormatNamed(job.format) : Recognise(in)).Verify(job, in);
}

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
    return NameOf(Recognise(reader));
  } catch (const InOutError&) {
    return Format::Container;
  }
}

bool StartsLikeAge(PeekingReader& in) {
  return NameOf(Recognise(in)) == Format::Age;
}

std::string CipherName(std::size_t index) {
  return CiphersFor(FileJob{}).Item(index).text;
}

}  // namespace norvane::jobs
