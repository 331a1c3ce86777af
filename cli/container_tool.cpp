// verify and rekey: existing containers, checked or re-encrypted in place, several at once.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <mutex>

#include "app/commands/container_cipher.h"
#include "app/commands/errors.h"
#include "app/commands/posix_file.h"
#include "app/commands/rekey_command.h"
#include "cli/file_jobs.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "cli/shared_progress.h"
#include "crypto/cipher_list.h"

namespace norvane::cli {

namespace {

bool GoOn(std::uint64_t, std::uint64_t) {
  return !InterruptFlag::Raised();
}

// The ciphers a container may have: all of them with -c auto, otherwise the one selected.
AlgorithmList CiphersTried(const Arguments& arguments, const AlgorithmList& algorithms) {
  if (arguments.cipher == kAutoCipher) return algorithms;
  AlgorithmList one;
  const AlgorithmItem& selected =
      algorithms.Item(static_cast<std::size_t>(algorithms.SelectedIndex()));
  one.Add(selected.text, selected.cipher);
  return one;
}

// Lines on standard output in the order of the files, each as soon as those before it are
// done, whatever order the threads finish in.
class OrderedLines {
 public:
  explicit OrderedLines(std::size_t count) : lines_(count), done_(count, false) {}

  void Set(std::size_t index, std::string line) {
    const std::lock_guard lock(mutex_);
    lines_[index] = std::move(line);
    done_[index] = true;
    for (; next_ < done_.size() && done_[next_]; ++next_) {
      if (lines_[next_].empty()) continue;
      try {
        WriteFully(STDOUT_FILENO, lines_[next_].data(), lines_[next_].size());
      } catch (const std::exception& error) {
        Report(std::string(kStandardOutputLabel) + ": " + error.what());
      }
    }
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<bool> done_;
  std::size_t next_ = 0;
};

// One file's work, its errors reported under label; the exit status it deserves.
int Guarded(const std::string& label, const std::function<int()>& work) {
  try {
    if (InterruptFlag::Raised()) throw OperationCancelled();  // a file not yet begun
    return work();
  } catch (const OperationCancelled& error) {
    Report(label + ": " + error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(DescribeError(error, label, label));
    return kExitFailure;
  }
}

// One file's verdict: its line (empty when an error was reported instead) and status.
int VerifyOne(const std::string& path, const ContainerCheckBlocks& candidates,
              const AlgorithmList& tried, std::string& line) {
  const bool standardInput = path == kStandardStream;
  const std::string label = standardInput ? kStandardInputLabel : path;
  return Guarded(label, [&] {
    InputFile file;
    errno = 0;
    if (!standardInput && !OpenIn(file, path)) {
      Report(label + ": " + (errno != 0 ? SystemReason(errno) : ProbeOpenFailure(path, false)));
      return int{kExitFailure};
    }
    const std::optional<std::size_t> found =
        IdentifyContainer(standardInput ? STDIN_FILENO : file.Fd(), candidates, GoOn);
    const std::string verdict =
        found ? tried.Item(*found).text
              : std::string(FileCommandMessage(FileCommandResult::IncorrectPassphrase));
    line = EscapeControls(label) + ": " + verdict + "\n";
    return int{found ? kExitSuccess : kExitIncorrectPassphrase};
  });
}

std::optional<std::vector<int>> VerifyFiles(const Arguments& arguments,
                                            const AlgorithmList& algorithms) {
  const std::vector<std::string>& files = arguments.inputs;
  if (files.empty()) return std::vector<int>{};
  InterruptFlag interrupt;
  const SecretBytes passphrase = ObtainPassphrase(arguments, false);
  // The only key schedules of the run: each file is a comparison of its check block.
  const AlgorithmList tried = CiphersTried(arguments, algorithms);
  const ContainerCheckBlocks candidates(passphrase.View(), tried);

  std::vector<int> statuses(files.size(), kExitFailure);
  OrderedLines lines(files.size());
  std::atomic<std::size_t> next = 0;
  RunOnThreads(static_cast<unsigned>(std::min<std::size_t>(ThreadCount(arguments), files.size())),
               [&] {
                 for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
                   std::string line;
                   statuses[i] = VerifyOne(files[i], candidates, tried, line);
                   lines.Set(i, std::move(line));
                 }
               });
  return statuses;
}

// What each rekey outcome says about the file; its status.
int ReportRekey(const RekeyOutcome& outcome, const std::string& path,
                const AlgorithmList& algorithms, bool verbose) {
  const auto name = [&](std::size_t index) { return algorithms.Item(index).text; };
  switch (outcome.result) {
    case RekeyResult::Rekeyed:
      if (verbose) Report(path + ": rekeyed, " + name(outcome.from) + " to " + name(outcome.to));
      return kExitSuccess;
    case RekeyResult::Unchanged:
      Report(path + ": already " + name(outcome.to) + " under the new passphrase; left as it is");
      return kExitSuccess;
    case RekeyResult::IncorrectPassphrase:
      Report(path + ": " + FileCommandMessage(FileCommandResult::IncorrectPassphrase).data());
      return kExitIncorrectPassphrase;
    case RekeyResult::CannotOpenIn:
    case RekeyResult::CannotOpenOut: {
      const bool out = outcome.result == RekeyResult::CannotOpenOut;
      Report(path + ": " +
             (outcome.systemError != 0 ? SystemReason(outcome.systemError)
                                       : ProbeOpenFailure(path, out)));
      return kExitFailure;
    }
    case RekeyResult::SeveralNames:
      Report(path +
             ": has other names (hard links), which would keep the old container; left as it is");
      return kExitFailure;
  }
  return kExitFailure;
}

int RekeyOne(const std::string& path, std::string_view passphrase, const AlgorithmList& from,
             std::string_view newPassphrase, const AlgorithmList& to, const RekeyOptions& options,
             bool verbose) {
  return Guarded(path, [&] {
    return ReportRekey(RekeyContainerFile(path, passphrase, from, newPassphrase, to, options), path,
                       from, verbose);
  });
}

std::optional<std::vector<int>> RekeyFiles(const Arguments& arguments,
                                           const AlgorithmList& algorithms) {
  const std::vector<std::string>& files = arguments.inputs;
  // Two threads on one file would each replace it.
  if (!AllDistinct(files)) return std::nullopt;
  if (files.empty()) return std::vector<int>{};
  const bool detect = arguments.cipher == kAutoCipher;
  const int newIndex =
      arguments.newCipher ? algorithms.IndexOfText(*arguments.newCipher) : AlgorithmList::kNone;

  InterruptFlag interrupt;
  const SecretBytes passphrase = ObtainPassphrase(arguments, false);
  const SecretBytes newPassphrase = ObtainNewPassphrase(arguments, PassphraseFormat::Container());
  const bool samePassphrase = passphrase.View() == newPassphrase.View();
  if (samePassphrase &&
      (newIndex == AlgorithmList::kNone || (!detect && newIndex == algorithms.SelectedIndex()))) {
    Report("nothing to change: the new passphrase and cipher are the old ones");
    return std::nullopt;
  }
  std::optional<ContainerCheckBlocks> candidates;
  if (detect) candidates.emplace(passphrase.View(), algorithms);

  ProgressBar bar(!arguments.quiet && ::isatty(STDERR_FILENO) == 1);
  SharedProgress progress(bar, files.size(), 2 * ExpectedTotal(files));
  std::vector<int> statuses(files.size(), kExitFailure);
  std::atomic<std::size_t> next = 0;
  RunOnThreads(static_cast<unsigned>(std::min<std::size_t>(ThreadCount(arguments), files.size())),
               [&] {
                 // The old and the new cipher may be one: each side keys components of its own.
                 const auto oldComponents = CreateCipherComponents();
                 const auto newComponents = CreateCipherComponents();
                 AlgorithmList from(oldComponents), to(newComponents);
                 from.Select(algorithms.SelectedIndex());
                 to.Select(newIndex);
                 for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
                   RekeyOptions options;
                   if (candidates) options.candidates = &*candidates;
                   options.progress = [&progress, i](std::uint64_t done, std::uint64_t) {
                     progress.Update(i, done);
                     return !InterruptFlag::Raised();
                   };
                   statuses[i] = RekeyOne(files[i], passphrase.View(), from, newPassphrase.View(),
                                          to, options, arguments.verbose);
                 }
               });
  bar.Finish();
  return statuses;
}

// The statuses of the files, or of the files below folders with -r.
int RunOnFiles(const Arguments& arguments, const AlgorithmList& algorithms,
               std::optional<std::vector<int>> (*run)(const Arguments&, const AlgorithmList&)) {
  if (arguments.recursive) {
    return RunRecursively(arguments,
                          [&](const Arguments& expanded) { return run(expanded, algorithms); });
  }
  const std::optional<std::vector<int>> statuses = run(arguments, algorithms);
  return statuses ? CombinedStatus(*statuses) : kExitUsage;
}

}  // namespace

int RunVerifyCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  return RunOnFiles(arguments, algorithms, &VerifyFiles);
}

int RunRekeyCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  return RunOnFiles(arguments, algorithms, &RekeyFiles);
}

}  // namespace norvane::cli
