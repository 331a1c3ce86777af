// encrypt-file and decrypt-file with standard input as IN or standard output as OUT: the tool
// as a filter.
#include <cerrno>
#include <exception>

#include "app/age/age_commands.h"
#include "app/age/age_errors.h"
#include "app/age/age_file_writer.h"
#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "cli/give_back.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "platform/file.h"
#include "platform/output_file.h"
#include "platform/standard_streams.h"

namespace norvane::cli {

namespace {

bool IsStandard(const std::string& name) {
  return name == kStandardStream;
}

bool SameFile(platform::FileView file, const platform::FileStatus& other) {
  platform::FileStatus status;
  return platform::StatusOf(file, status) && status.IsRegular() &&
         status.identity == other.identity;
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

// True when the input is an age file. Standard input is read as far as it takes to tell, and
// what was read is kept in first for the age reader, or given back for the container's.
bool RecogniseAge(bool fromStdin, const std::string& in, std::vector<std::uint8_t>& first) {
  if (!fromStdin) return age::IsAgeFile(in);
  first.resize(age::kAgeDetectBytes);
  first.resize(platform::ReadFully(platform::StandardInput(), first.data(), first.size()));
  if (age::LooksLikeAge(first)) return true;
  GiveBack(platform::kStandardInput, {reinterpret_cast<const char*>(first.data()), first.size()});
  first.clear();
  return false;
}

age::AgeCommandOptions AgeOptions(const Arguments& arguments, const ProgressCallback& progress) {
  age::AgeCommandOptions options;
  options.progress = progress;
  options.parallel.threads = arguments.threads;
  options.workFactor = arguments.workFactor.value_or(kDefaultAgeWorkFactor);
  options.armor = arguments.armor;
  options.maxWorkFactor = arguments.maxWorkFactor;
  return options;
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
  const bool mayBeAge = !encrypt && (fromStdin || age::IsAgeFile(in));
  SecretBytes text;
  std::optional<SecretBytes> container;
  if (ageOut || mayBeAge) {
    text = ageOut ? ObtainEncryptingPassphrase(
                        arguments,
                        PassphraseFormat::Age(arguments.workFactor.value_or(kDefaultAgeWorkFactor)))
                  : ObtainAgePassphrase(arguments);
  } else {
    container = ObtainPassphrase(arguments, encrypt);
  }
  try {
    platform::InputFile file;
    errno = 0;
    if (!fromStdin && !file.Open(in)) {
      Report(inLabel + ": " + (errno != 0 ? SystemReason(errno) : ProbeOpenFailure(in, false)));
      return kExitFailure;
    }
    const platform::FileView inFd = fromStdin ? platform::StandardInput() : file.Handle();
    if (!fromStdin && toStdout && SameFile(platform::StandardOutput(), file.Status())) {
      Report(inLabel + ": " + FileCommandMessage(FileCommandResult::EqualNames).data());
      return kExitFailure;
    }
    // The early refusal above cannot see a file made while the passphrase was asked for; the
    // naming of the result refuses it by itself.
    platform::OutputFile output(platform::OutputFile::Temporary::PreferUnnamed,
                                arguments.force ? platform::OutputFile::Existing::Replace
                                                : platform::OutputFile::Existing::Refuse);
    // Plaintext from a stream has no bits to keep: it is the caller's alone.
    if (!fromStdin && file.Status().IsRegular()) {
      output.SetNewFileMode(file.Status().permissions);
    } else if (!encrypt) {
      output.SetNewFileMode(platform::kPrivateFileMode);
    }
    errno = 0;
    if (!toStdout && !output.Open(*arguments.out)) {
      Report(outLabel + ": " +
             (errno != 0 ? SystemReason(errno) : ProbeOpenFailure(*arguments.out, true)));
      return kExitFailure;
    }
    const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
      if (toStdout) {
        platform::WriteFully(platform::StandardOutput(), data, size);
      } else {
        output.Write(data, size);
      }
    };
    ProgressBar bar(!arguments.quiet && platform::IsTerminal(platform::kStandardError));
    const std::uint64_t total = fromStdin ? 0 : file.KnownSize();
    const ProgressCallback progress = [&bar, total](std::uint64_t done, std::uint64_t) {
      bar.Update(done, total);
      return !InterruptFlag::Raised();
    };
    std::vector<std::uint8_t> first;
    const bool ageIn = mayBeAge && RecogniseAge(fromStdin, in, first);
    bool done = true;
    std::string found;  // the cipher found by itself, for --verbose
    if (ageOut || ageIn) {
      age::FdSink toStandardOutput(platform::StandardOutput());
      age::OutputFileSink toFile(output);
      age::ByteSink& ageSink = toStdout ? static_cast<age::ByteSink&>(toStandardOutput) : toFile;
      const age::AgeCommandOptions options = AgeOptions(arguments, progress);
      const FileCommandOutcome outcome =
          ageOut ? age::EncryptAgeStream(inFd, ageSink, text.View(), options)
                 : age::DecryptAgeStream(inFd, ageSink, text.View(), options, first);
      done = outcome.result != FileCommandResult::IncorrectPassphrase;
    } else {
      if (!container) container = ContainerPassphrase(text);
      const std::string_view passphrase = container->View();
      if (encrypt) {
        EncryptStream(inFd, sink, passphrase, algorithms.SelectedCipher(), progress);
      } else if (arguments.cipher == kAutoCipher) {
        const ContainerCheckBlocks candidates(passphrase, algorithms);
        const std::optional<std::size_t> index =
            DecryptStreamOfAnyCipher(inFd, sink, passphrase, candidates, algorithms, progress);
        done = index.has_value();
        if (done) found = " (" + algorithms.Item(*index).text + ")";
      } else {
        done = DecryptStream(inFd, sink, passphrase, algorithms.SelectedCipher(), progress);
      }
    }
    bar.Finish();
    if (!done) {
      Report(inLabel + ": " + FileCommandMessage(FileCommandResult::IncorrectPassphrase).data());
      return kExitIncorrectPassphrase;
    }
    if (!toStdout) output.Commit();
    if (arguments.verbose) {
      Report(std::string(FileCommandMessage(encrypt ? FileCommandResult::Encrypted
                                                    : FileCommandResult::Decrypted)) +
             found);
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
