// encrypt-file and decrypt-file with standard input as IN or standard output as OUT: the tool
// as a filter.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/output_file.h"
#include "app/commands/posix_file.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"

namespace norvane::cli {

namespace {

bool IsStandard(const std::string& name) {
  return name == kStandardStream;
}

bool SameFile(int fd, const struct stat& other) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == other.st_dev &&
         status.st_ino == other.st_ino;
}

// The checks made before the passphrase is asked; a usage error's message, or "".
std::string Refusal(const Arguments& arguments, bool encrypt, bool toStdout) {
  if (toStdout && encrypt && ::isatty(STDOUT_FILENO) == 1) {
    return "refusing to write a container to a terminal; redirect standard output or give -o";
  }
  if (toStdout && !encrypt && !arguments.out && ::isatty(STDOUT_FILENO) == 1) {
    return "refusing to write decrypted bytes to a terminal without -o -";
  }
  if (toStdout) return "";
  const std::string& out = *arguments.out;
  if (encrypt && IsTerminalPath(out)) return TerminalRefusal(out);
  struct stat status {};
  const bool replaces = ::stat(out.c_str(), &status) == 0 ? S_ISREG(status.st_mode)
                                                          : ::lstat(out.c_str(), &status) == 0;
  if (replaces && !arguments.force) return ExistsMessage(out);
  return "";
}

}  // namespace

bool IsTerminalPath(const std::string& path) {
  // FIFOs are never opened to find out: opening and closing one would end its reader's input.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  return fd.IsOpen() && ::isatty(fd.Get()) == 1;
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
  // Its errors say where the passphrase was to come from; they leave through Run.
  const SecretBytes passphrase = ObtainPassphrase(arguments, encrypt);
  try {
    InputFile file;
    errno = 0;
    if (!fromStdin && !file.Open(in)) {
      Report(inLabel + ": " + (errno != 0 ? SystemReason(errno) : ProbeOpenFailure(in, false)));
      return kExitFailure;
    }
    const int inFd = fromStdin ? STDIN_FILENO : file.Fd();
    if (!fromStdin && toStdout && SameFile(STDOUT_FILENO, file.Status())) {
      Report(inLabel + ": " + FileCommandMessage(FileCommandResult::EqualNames).data());
      return kExitFailure;
    }
    // The early refusal above cannot see a file made while the passphrase was asked for; the
    // naming of the result refuses it by itself.
    OutputFile output(OutputFile::Temporary::PreferUnnamed, arguments.force
                                                                ? OutputFile::Existing::Replace
                                                                : OutputFile::Existing::Refuse);
    if (!fromStdin && S_ISREG(file.Status().st_mode)) output.SetNewFileMode(file.Status().st_mode);
    errno = 0;
    if (!toStdout && !output.Open(*arguments.out)) {
      Report(outLabel + ": " +
             (errno != 0 ? SystemReason(errno) : ProbeOpenFailure(*arguments.out, true)));
      return kExitFailure;
    }
    const ByteSink sink = [&](const std::uint8_t* data, std::size_t size) {
      if (toStdout) {
        WriteFully(STDOUT_FILENO, data, size);
      } else {
        output.Write(data, size);
      }
    };
    ProgressBar bar(!arguments.quiet && ::isatty(STDERR_FILENO) == 1);
    const std::uint64_t total = fromStdin ? 0 : file.KnownSize();
    const ProgressCallback progress = [&bar, total](std::uint64_t done, std::uint64_t) {
      bar.Update(done, total);
      return !InterruptFlag::Raised();
    };
    TNrv_blockcipher& cipher = algorithms.SelectedCipher();
    const bool done = encrypt
                          ? (EncryptStream(inFd, sink, passphrase.View(), cipher, progress), true)
                          : DecryptStream(inFd, sink, passphrase.View(), cipher, progress);
    bar.Finish();
    if (!done) {
      Report(inLabel + ": " + FileCommandMessage(FileCommandResult::IncorrectPassphrase).data());
      return kExitIncorrectPassphrase;
    }
    if (!toStdout) output.Commit();
    if (arguments.verbose) {
      Report(
          FileCommandMessage(encrypt ? FileCommandResult::Encrypted : FileCommandResult::Decrypted)
              .data());
    }
    return kExitSuccess;
  } catch (const OutputExists&) {
    Report(ExistsMessage(outLabel));
    return kExitUsage;
  } catch (const OperationCancelled& error) {
    Report(error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(DescribeError(error, inLabel, outLabel));
    return kExitFailure;
  }
}

}  // namespace norvane::cli
