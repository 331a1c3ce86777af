// encrypt-file and decrypt-file with standard input as IN or standard output as OUT: the tool
// as a filter.
#include <cerrno>
#include <exception>

#include "app/commands/errors.h"
#include "app/jobs/file_job.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "platform/file.h"
#include "platform/standard_streams.h"

namespace norvane::cli {

namespace {

bool IsStandard(const std::string& name) {
  return name == kStandardStream;
}

// The checks made before the passphrase is asked; a usage error's message, or "".
std::string Refusal(const Arguments& arguments, bool encrypt, bool toStdout) {
  if (toStdout && encrypt && platform::IsTerminal(platform::kStandardOutput)) {
    return "refusing to write a container to a terminal; redirect standard output or give -o";
  }
  if (toStdout && !encrypt && !arguments.out && platform::IsTerminal(platform::kStandardOutput)) {
    return "refusing to write decrypted bytes to a terminal without -o -";
  }
  if (toStdout) return "";
  const std::string& out = *arguments.out;
  if (encrypt && IsTerminalPath(out)) return TerminalRefusal(out);
  platform::FileStatus status;
  const bool replaces = platform::StatusOfPath(out, status)
                            ? status.IsRegular()
                            : platform::StatusOfPath(out, status, false);
  if (replaces && !arguments.force) return ExistsMessage(out);
  return "";
}

}  // namespace

bool IsTerminalPath(const std::string& path) {
  return platform::IsTerminalDevice(path);
}

std::string TerminalRefusal(const std::string& path) {
  return "refusing to write a container to the terminal " + path;
}

bool IsStreamCommand(const Arguments& arguments) {
  return (arguments.inputs.size() == 1 && IsStandard(arguments.inputs.front())) ||
         (arguments.out && IsStandard(*arguments.out));
}

int RunStreamCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  const bool encrypt = arguments.command == Command::EncryptFile;
  const std::string& in = arguments.inputs.front();
  const bool fromStdin = IsStandard(in);
  const bool toStdout = !arguments.out || IsStandard(*arguments.out);
  const std::string inLabel = fromStdin ? kStandardInputLabel : in;
  const std::string outLabel = toStdout ? kStandardOutputLabel : *arguments.out;
  if (const std::string refusal = Refusal(arguments, encrypt, toStdout); !refusal.empty()) {
    Report(refusal);
    return kExitUsage;
  }

  InterruptFlag interrupt;
  // Its errors say where the passphrase was to come from; they leave through Run. Standard
  // input can only be told an age file once the passphrase has been read (it may come first
  // on the same descriptor), so its passphrase is taken as text and converted if need be.
  const bool ageOut = encrypt && arguments.format == FileFormat::Age;
  const bool mayBeAge =
      !encrypt && (fromStdin || jobs::FormatOf(jobs::Endpoint::Named(in)) == jobs::Format::Age);
  const jobs::JobPassphrase passphrase =
      ageOut     ? jobs::JobPassphrase(ObtainEncryptingPassphrase(
                       arguments,
                       PassphraseFormat::Age(arguments.workFactor.value_or(kDefaultAgeWorkFactor))))
      : mayBeAge ? jobs::JobPassphrase(ObtainAgePassphrase(arguments))
                 : jobs::JobPassphrase::ContainerOnly(ObtainPassphrase(arguments, encrypt));
  try {
    jobs::FileJob job;
    job.action = encrypt ? jobs::Action::Encrypt : jobs::Action::Decrypt;
    job.in = fromStdin ? jobs::Endpoint::Standard() : jobs::Endpoint::Named(in);
    job.out = toStdout ? jobs::Endpoint::Standard() : jobs::Endpoint::Named(*arguments.out);
    job.passphrase = &passphrase;
    if (arguments.cipher != kAutoCipher) job.cipher = algorithms.SelectedIndex();
    job.format = ageOut                 ? jobs::Format::Age
                 : encrypt || !mayBeAge ? jobs::Format::Container
                                        : jobs::Format::Detect;
    job.options.replaceExisting = arguments.force;
    job.options.parallel.threads = arguments.threads;
    job.options.workFactor = arguments.workFactor.value_or(kDefaultAgeWorkFactor);
    job.options.armor = arguments.armor;
    job.options.maxWorkFactor = arguments.maxWorkFactor;
    ProgressBar bar(!arguments.quiet && platform::IsTerminal(platform::kStandardError));
    job.options.progress = [&bar](std::uint64_t done, std::uint64_t total) {
      bar.Update(done, total);
      return !InterruptFlag::Raised();
    };
    const FileCommandOutcome outcome = jobs::RunFileJob(job);
    bar.Finish();
    switch (outcome.result) {
      case FileCommandResult::CannotOpenIn:
        Report(inLabel + ": " +
               (outcome.systemError != 0 ? SystemReason(outcome.systemError)
                                         : ProbeOpenFailure(in, false)));
        return kExitFailure;
      case FileCommandResult::CannotOpenOut:
        Report(outLabel + ": " +
               (outcome.systemError != 0 ? SystemReason(outcome.systemError)
                                         : ProbeOpenFailure(*arguments.out, true)));
        return kExitFailure;
      case FileCommandResult::EqualNames:
        Report(inLabel + ": " + outcome.message);
        return kExitFailure;
      case FileCommandResult::IncorrectPassphrase:
        Report(inLabel + ": " + outcome.message);
        return kExitIncorrectPassphrase;
      default:
        break;
    }
    if (arguments.verbose) {
      const bool found = !job.cipher && outcome.cipher;
      Report(outcome.message + (found ? " (" + jobs::CipherName(*outcome.cipher) + ")" : ""));
    }
    return kExitSuccess;
  } catch (const OutputExists&) {
    Report(ExistsMessage(outLabel));
    return kExitUsage;
  } catch (const OperationCancelled& error) {
    Report(inLabel + ": " + error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(DescribeError(error, inLabel, outLabel));
    return kExitFailure;
  }
}

}  // namespace norvane::cli
