#include "cli/messages.h"

#include <cerrno>

#include "app/age/age_errors.h"
#include "app/commands/errors.h"
#include "cli/interrupt.h"
#include "cli/run.h"
#include "platform/open_probe.h"

namespace norvane::cli {

namespace {

bool IsReadBeyondEndOfFile(const InOutError& error) {
  return error.Code() == ErrorCode::ReadBeyondEndOfFile;
}

// "name: reason", or the reason alone when there is no name to give.
std::string Named(const std::string& name, const std::string& reason) {
  return name.empty() ? reason : name + ": " + reason;
}

}  // namespace

std::string SystemReason(int errorNumber) {
  return InOutError::FromSystemError(errorNumber).SystemReason();
}

std::string ProbeOpenFailure(const std::string& path, bool forWriting) {
  const platform::OpenProbe probe = platform::ProbeOpen(path, forWriting);
  if (probe.systemError != 0) return SystemReason(probe.systemError);
  return probe.exists ? "cannot be opened" : "cannot be created";
}

std::string DescribeOutcome(const FileCommandOutcome& outcome, const std::string& in,
                            const std::string& out) {
  switch (outcome.result) {
    case FileCommandResult::CannotOpenIn:
      return Named(in, outcome.systemError != 0 ? SystemReason(outcome.systemError)
                                                : ProbeOpenFailure(in, false));
    case FileCommandResult::CannotOpenOut:
      return Named(out, outcome.systemError != 0 ? SystemReason(outcome.systemError)
                                                 : ProbeOpenFailure(out, true));
    case FileCommandResult::EmptyInName:
    case FileCommandResult::EmptyOutName:
      return outcome.message;
    default:
      return Named(in, outcome.message);
  }
}

std::string DescribeError(const std::exception& error, const std::string& in,
                          const std::string& out) {
  if (const auto* io = dynamic_cast<const InOutError*>(&error)) {
    if (IsReadBeyondEndOfFile(*io)) return Named(in, kShorterThanCheckBlock);
    const int number = io->SystemErrorNumber();
    if (number == 0) return Named(out, error.what());  // a write that stopped short
    return Named(io->OnOutput() || io->OnlyWritingGives() ? out : in, SystemReason(number));
  }
  // The module's text says a higher maximum opens the file; here is how to give one.
  if (dynamic_cast<const age::WorkFactorTooHigh*>(&error) != nullptr) {
    return Named(in, std::string(error.what()) + " (--max-work-factor N)");
  }
  return Named(in, error.what());
}

std::string FolderInRefusal(const std::string& in, bool recursiveOffered) {
  return in + ": " + SystemReason(EISDIR) + (recursiveOffered ? " (use -r for folders)" : "");
}

int CancelledStatus() noexcept {
  const int status = platform::InterruptFlag::ExitStatus();
  return status != 0 ? status : kExitFailure;
}

}  // namespace norvane::cli
