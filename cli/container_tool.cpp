// verify and rekey: existing containers and age files, checked or re-encrypted in place, several
// at once.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <mutex>

#include "app/commands/container_cipher.h"
#include "app/commands/container_stream.h"
#include "app/commands/errors.h"
#include "app/commands/rekey_command.h"
#include "app/jobs/file_job.h"
#include "cli/file_jobs.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "cli/shared_progress.h"
#include "cli/tree_names.h"
#include "platform/file.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace norvane::cli {

namespace {

bool GoOn(std::uint64_t, std::uint64_t) {
  return !InterruptFlag::Raised();
}

// Whether a FILE starts like an age file; a walked one is looked at through its entry.
bool IsAgeIn(const std::string& path) {
  jobs::Endpoint file = jobs::Endpoint::Named(path);
  file.walked = WalkedEntry(path);
  return jobs::FormatOf(file) == jobs::Format::Age;
}

// Which of the FILEs are age files; standard input is told later, by VerifyOne.
std::vector<bool> AgeFiles(const std::vector<std::string>& files) {
  std::vector<bool> age;
  for (const std::string& file : files) age.push_back(file != kStandardStream && IsAgeIn(file));
  return age;
}

bool Any(const std::vector<bool>& flags) {
  return std::ranges::find(flags, true) != flags.end();
}

// The old passphrase: a run of containers only keeps the container's limits from the first
// byte; with age files it is the UTF-8 text, and the containers get its 8-bit bytes.
jobs::JobPassphrase OldPassphrase(const Arguments& arguments, bool anyAge) {
  if (!anyAge) return jobs::JobPassphrase::ContainerOnly(ObtainPassphrase(arguments, false));
  return jobs::JobPassphrase(ObtainAgePassphrase(arguments));
}

// Whether a passphrase can be asked for: a script has no terminal.
bool HasTerminal() {
  const platform::PromptTerminal terminal;
  return terminal.IsOpen();
}

// The new passphrase from its options, or asked on the terminal; with neither, nothing: the
// old one stays, so that a script can change the cipher or the work factor alone.
std::optional<jobs::JobPassphrase> NewPassphrase(const Arguments& arguments, bool anyAge) {
  if (!arguments.newPassphraseSource && !HasTerminal()) return std::nullopt;
  if (!anyAge) {
    return jobs::JobPassphrase::ContainerOnly(
        ObtainNewPassphrase(arguments, PassphraseFormat::Container()));
  }
  return jobs::JobPassphrase(ObtainNewPassphrase(
      arguments, PassphraseFormat::Age(arguments.workFactor.value_or(kDefaultAgeWorkFactor))));
}

bool SamePassphrase(const jobs::JobPassphrase& a, const jobs::JobPassphrase& b) {
  return a.Utf8() == b.Utf8() && a.HasContainerForm() == b.HasContainerForm() &&
         (!a.HasContainerForm() || a.ContainerForm() == b.ContainerForm());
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

// The cipher -c names, or nothing with -c auto.
std::optional<int> NamedCipher(const Arguments& arguments, const AlgorithmList& algorithms) {
  if (arguments.cipher == kAutoCipher) return std::nullopt;
  return algorithms.SelectedIndex();
}

// What the job found the file to be: a container's cipher, or an age file's work factor.
std::string FormName(const jobs::JobOutcome& outcome, std::optional<std::size_t> cipher,
                     std::optional<int> workFactor) {
  if (outcome.format == jobs::Format::Age) {
    return "age (work factor " + std::to_string(workFactor.value_or(0)) + ")";
  }
  return jobs::CipherName(cipher.value_or(0));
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
        platform::WriteFully(platform::StandardOutput(), lines_[next_].data(),
                             lines_[next_].size());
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

// Why a FILE to verify could not be opened: a walked one that is no longer the file the walk
// found is skipped in the walk's words.
void ReportOpenFailure(const std::string& path, int error) {
  if (error == platform::kEntryChanged && WalkedEntry(path) != nullptr) {
    Report(EntryChangedReport(path));
    return;
  }
  const std::string why = error != 0 ? SystemReason(error) : ProbeOpenFailure(path, false);
  Report(why == SystemReason(EISDIR) ? FolderInRefusal(path, true) : path + ": " + why);
}

// What verify knows besides the file: the passphrase, the cipher named, and for containers
// the check blocks of the ciphers tried, none when the passphrase cannot be a container's.
struct VerifyRun {
  const jobs::JobPassphrase& passphrase;
  const std::optional<ContainerCheckBlocks>& candidates;
  std::optional<int> cipher;
  int maxWorkFactor;
};

// One file's verdict: its line (empty when an error was reported instead) and status. Standard
// input tells by its first bytes whether it is an age file; it is read only once the
// passphrase has been, which may come first on it.
int VerifyOne(const std::string& path, bool isAge, const VerifyRun& run, std::string& line) {
  const bool standardInput = path == kStandardStream;
  const std::string label = standardInput ? kStandardInputLabel : path;
  return Guarded(label, [&] {
    jobs::FileJob job;
    job.action = jobs::Action::Verify;
    job.in = standardInput ? jobs::Endpoint::Standard() : jobs::Endpoint::Named(path);
    if (!standardInput) job.in.walked = WalkedEntry(path);
    job.passphrase = &run.passphrase;
    job.cipher = run.cipher;
    job.format = standardInput ? jobs::Format::Detect
                 : isAge       ? jobs::Format::Age
                               : jobs::Format::Container;
    job.options.maxWorkFactor = run.maxWorkFactor;
    job.options.progress = GoOn;
    if (run.candidates) job.options.checkBlocks = &*run.candidates;
    const jobs::JobOutcome outcome = jobs::RunFileJob(job);
    if (outcome.result == FileCommandResult::CannotOpenIn) {
      ReportOpenFailure(path, outcome.systemError);
      return int{kExitFailure};
    }
    const bool opened = outcome.result == FileCommandResult::Decrypted;
    line = EscapeControls(label) + ": " +
           (opened ? FormName(outcome, outcome.cipher, outcome.workFactor) : outcome.message) +
           "\n";
    return int{opened ? kExitSuccess : kExitIncorrectPassphrase};
  });
}

std::optional<std::vector<int>> VerifyFiles(const Arguments& arguments,
                                            const AlgorithmList& algorithms) {
  const std::vector<std::string>& files = arguments.inputs;
  if (files.empty()) return std::vector<int>{};
  InterruptFlag interrupt;
  const std::vector<bool> age = AgeFiles(files);
  // Standard input may be either, so its passphrase is taken as text.
  const bool mayBeAge =
      Any(age) || std::ranges::find(files, std::string(kStandardStream)) != files.end();
  const jobs::JobPassphrase passphrase = OldPassphrase(arguments, mayBeAge);
  // The only key schedules of the run: each container is a comparison of its check block.
  const AlgorithmList tried = CiphersTried(arguments, algorithms);
  std::optional<ContainerCheckBlocks> candidates;
  if (passphrase.HasContainerForm()) candidates.emplace(passphrase.ContainerForm(), tried);
  const VerifyRun run{passphrase, candidates, NamedCipher(arguments, algorithms),
                      arguments.maxWorkFactor};

  std::vector<int> statuses(files.size(), kExitFailure);
  OrderedLines lines(files.size());
  std::atomic<std::size_t> next = 0;
  RunOnThreads(static_cast<unsigned>(std::min<std::size_t>(ThreadCount(arguments), files.size())),
               [&] {
                 for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
                   std::string line;
                   statuses[i] = VerifyOne(files[i], age[i], run, line);
                   lines.Set(i, std::move(line));
                 }
               });
  return statuses;
}

// What each rekey outcome says about the file, the old and the new form named by name; its
// status.
int ReportRekey(RekeyResult result, int systemError, const std::string& path,
                const std::function<std::string(bool)>& name, bool verbose) {
  switch (result) {
    case RekeyResult::Rekeyed:
      if (verbose) Report(path + ": rekeyed, " + name(false) + " to " + name(true));
      return kExitSuccess;
    case RekeyResult::Unchanged:
      Report(path + ": already " + name(true) + " under the new passphrase; left as it is");
      return kExitSuccess;
    case RekeyResult::IncorrectPassphrase:
      Report(path + ": " + FileCommandMessage(FileCommandResult::IncorrectPassphrase).data());
      return kExitIncorrectPassphrase;
    case RekeyResult::CannotOpenIn:
    case RekeyResult::CannotOpenOut: {
      if (systemError == platform::kEntryChanged && WalkedEntry(path) != nullptr) {
        Report(EntryChangedReport(path));
        return kExitFailure;
      }
      const bool out = result == RekeyResult::CannotOpenOut;
      Report(path + ": " +
             (systemError != 0 ? SystemReason(systemError) : ProbeOpenFailure(path, out)));
      return kExitFailure;
    }
    case RekeyResult::SeveralNames:
      Report(path +
             ": has other names (hard links), which would keep the old container; left as it is");
      return kExitFailure;
    case RekeyResult::CannotKeepOwner:
      Report(path + ": the new file cannot keep the owner, group or attributes of the old one (" +
             SystemReason(systemError) + "); left as it is");
      return kExitFailure;
  }
  return kExitFailure;
}

// What a run of rekey knows besides the file.
struct RekeyRun {
  const Arguments& arguments;
  const jobs::JobPassphrase& passphrase;
  const jobs::JobPassphrase& newPassphrase;
  const std::optional<ContainerCheckBlocks>& candidates;
  std::optional<int> cipher;
  std::optional<int> newCipher;
};

int RekeyOne(const std::string& path, bool isAge, const RekeyRun& run, jobs::JobOptions options) {
  jobs::FileJob job;
  job.action = jobs::Action::Rekey;
  job.in = jobs::Endpoint::Named(path);
  job.in.walked = WalkedEntry(path);
  job.passphrase = &run.passphrase;
  job.newPassphrase = &run.newPassphrase;
  job.cipher = run.cipher;
  job.newCipher = run.newCipher;
  job.format = isAge ? jobs::Format::Age : jobs::Format::Container;
  options.newWorkFactor = run.arguments.workFactor;
  options.maxWorkFactor = run.arguments.maxWorkFactor;
  if (run.candidates) options.checkBlocks = &*run.candidates;
  job.options = std::move(options);
  const jobs::JobOutcome outcome = jobs::RunFileJob(job);
  return ReportRekey(
      *outcome.rekey, outcome.systemError, path,
      [&](bool to) {
        return to ? FormName(outcome, outcome.cipher, outcome.workFactor)
                  : FormName(outcome, outcome.oldCipher, outcome.oldWorkFactor);
      },
      run.arguments.verbose);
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
  const std::vector<bool> age = AgeFiles(files);
  // An age file has no cipher to choose, and a container no work factor.
  if (arguments.newCipher && Any(age)) {
    const std::string& file =
        files[static_cast<std::size_t>(std::ranges::find(age, true) - age.begin())];
    Report(file + " is an age file: '--new-cipher' is for containers");
    return std::nullopt;
  }
  if (arguments.workFactor && !Any(age)) {
    Report("'--work-factor' is for age files, and no FILE is one");
    return std::nullopt;
  }

  InterruptFlag interrupt;
  const jobs::JobPassphrase passphrase = OldPassphrase(arguments, Any(age));
  const std::optional<jobs::JobPassphrase> fresh = NewPassphrase(arguments, Any(age));
  const jobs::JobPassphrase& newPassphrase = fresh ? *fresh : passphrase;
  const bool samePassphrase = SamePassphrase(passphrase, newPassphrase);
  if (samePassphrase && !arguments.workFactor &&
      (newIndex == AlgorithmList::kNone || (!detect && newIndex == algorithms.SelectedIndex()))) {
    Report("nothing to change: the new passphrase and cipher are the old ones");
    return std::nullopt;
  }
  std::optional<ContainerCheckBlocks> candidates;
  if (detect && passphrase.HasContainerForm()) {
    candidates.emplace(passphrase.ContainerForm(), algorithms);
  }
  const RekeyRun run{
      arguments,
      passphrase,
      newPassphrase,
      candidates,
      NamedCipher(arguments, algorithms),
      newIndex == AlgorithmList::kNone ? std::nullopt : std::optional<int>(newIndex)};

  ProgressBar bar(!arguments.quiet && platform::IsTerminal(platform::kStandardError));
  SharedProgress progress(bar, files.size(), 2 * ExpectedTotal(files));
  std::vector<int> statuses(files.size(), kExitFailure);
  std::atomic<std::size_t> next = 0;
  const unsigned threads = ThreadCount(arguments);
  const auto atOnce = static_cast<unsigned>(std::min<std::size_t>(threads, files.size()));
  RunOnThreads(atOnce, [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
      jobs::JobOptions options;
      // Without --threads the default count, within this file's share.
      (arguments.threads != 0 ? options.parallel.threads : options.parallel.maxThreads) =
          std::max(1u, threads / atOnce);
      options.progress = [&progress, i](std::uint64_t done, std::uint64_t) {
        progress.Update(i, done);
        return !InterruptFlag::Raised();
      };
      statuses[i] = Guarded(files[i], [&] { return RekeyOne(files[i], age[i], run, options); });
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
