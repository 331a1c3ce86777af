// verify and rekey: existing containers and age files, checked or re-encrypted in place, several
// at once.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <mutex>

#include "app/age/age_commands.h"
#include "app/age/age_rekey.h"
#include "app/age/age_verify.h"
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
#include "crypto/cipher_list.h"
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

// A passphrase of a run in both forms: the UTF-8 text for age files, and the 8-bit bytes for
// containers, or why it has none (too long, a character outside the set).
struct TwoForms {
  SecretBytes text;
  std::optional<SecretBytes> container;
  std::optional<Exception> containerRefusal;

  std::string_view Container() const {
    if (!container) throw containerRefusal.value();
    return container->View();
  }
  void SetContainerFrom(const SecretBytes& utf8) {
    try {
      container = ContainerPassphrase(utf8);
    } catch (const Exception& error) {
      containerRefusal = error;
    }
  }
  TwoForms Copy() const {
    TwoForms copy;
    copy.text.Append(text.View());
    if (container) copy.container.emplace().Append(container->View());
    copy.containerRefusal = containerRefusal;
    return copy;
  }
};

// The old passphrase: a run of containers only keeps the container's limits from the first
// byte; with age files it is the UTF-8 text, and the containers get its 8-bit bytes.
TwoForms OldPassphrase(const Arguments& arguments, bool anyAge) {
  TwoForms passphrase;
  if (!anyAge) {
    passphrase.container = ObtainPassphrase(arguments, false);
    return passphrase;
  }
  passphrase.text = ObtainAgePassphrase(arguments);
  passphrase.SetContainerFrom(passphrase.text);
  return passphrase;
}

// Whether a passphrase can be asked for: a script has no terminal.
bool HasTerminal() {
  const platform::PromptTerminal terminal;
  return terminal.IsOpen();
}

// The new passphrase from its options, or asked on the terminal; with neither, the old one, so
// that a script can change the cipher or the work factor alone.
TwoForms NewPassphrase(const Arguments& arguments, const TwoForms& old, bool anyAge) {
  if (!arguments.newPassphraseSource && !HasTerminal()) return old.Copy();
  TwoForms fresh;
  if (!anyAge) {
    fresh.container = ObtainNewPassphrase(arguments, PassphraseFormat::Container());
    return fresh;
  }
  fresh.text = ObtainNewPassphrase(
      arguments, PassphraseFormat::Age(arguments.workFactor.value_or(kDefaultAgeWorkFactor)));
  fresh.SetContainerFrom(fresh.text);
  return fresh;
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

// Opens a FILE to verify, or reports why it cannot: a walked one that is no longer the file
// the walk found is skipped in the walk's words.
bool OpenToVerify(platform::InputFile& file, const std::string& path) {
  errno = 0;
  if (OpenIn(file, path)) return true;
  const int error = errno;
  if (error == platform::kEntryChanged && WalkedEntry(path) != nullptr) {
    Report(EntryChangedReport(path));
    return false;
  }
  const std::string why = error != 0 ? SystemReason(error) : ProbeOpenFailure(path, false);
  Report(why == SystemReason(EISDIR) ? FolderInRefusal(path, true) : path + ": " + why);
  return false;
}

// What verify knows besides the file: the passphrase in both forms, and for containers the
// check blocks of the ciphers tried, none when the passphrase cannot be a container's.
struct VerifyRun {
  const TwoForms& passphrase;
  const std::optional<ContainerCheckBlocks>& candidates;
  const AlgorithmList& tried;
  int maxWorkFactor;
};

// What opens the open file, or nothing for an incorrect passphrase: an age file's header and
// its MAC (the payload not read), a container's check block.
std::optional<std::string> Verdict(ByteSource& in, bool isAge, const VerifyRun& run) {
  if (isAge) {
    const std::optional<age::OpenedAgeHeader> opened =
        age::OpenAgeHeader(in, run.passphrase.text.View(), run.maxWorkFactor);
    if (!opened) return std::nullopt;
    return "age (work factor " + std::to_string(opened->workFactor) + ")";
  }
  if (!run.candidates) throw run.passphrase.containerRefusal.value();
  const std::optional<std::size_t> found = IdentifyContainer(in, *run.candidates);
  if (!found) return std::nullopt;
  return run.tried.Item(*found).text;
}

// One file's verdict: its line (empty when an error was reported instead) and status. Standard
// input tells by its first bytes whether it is an age file.
int VerifyOne(const std::string& path, bool isAge, const VerifyRun& run, std::string& line) {
  const bool standardInput = path == kStandardStream;
  const std::string label = standardInput ? kStandardInputLabel : path;
  return Guarded(label, [&] {
    platform::InputFile file;
    if (!standardInput && !OpenToVerify(file, path)) return int{kExitFailure};
    // Standard input is read only once the passphrase has been, which may come first on it.
    PeekingReader& stdinReader = StandardInputReader();
    const ProgressCallback goOn = GoOn;
    ProgressReport cancel(goOn, 0);
    FdSource fileSource = CancellableSource(file.Handle(), cancel);
    const std::optional<std::string> verdict =
        standardInput ? Verdict(stdinReader, jobs::StartsLikeAge(stdinReader), run)
                      : Verdict(fileSource, isAge, run);
    line =
        EscapeControls(label) + ": " +
        verdict.value_or(std::string(FileCommandMessage(FileCommandResult::IncorrectPassphrase))) +
        "\n";
    return int{verdict ? kExitSuccess : kExitIncorrectPassphrase};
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
  const TwoForms passphrase = OldPassphrase(arguments, mayBeAge);
  // The only key schedules of the run: each container is a comparison of its check block.
  const AlgorithmList tried = CiphersTried(arguments, algorithms);
  std::optional<ContainerCheckBlocks> candidates;
  if (passphrase.container) candidates.emplace(passphrase.container->View(), tried);
  const VerifyRun run{passphrase, candidates, tried, arguments.maxWorkFactor};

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
  const TwoForms& passphrase;
  const TwoForms& newPassphrase;
  const std::optional<ContainerCheckBlocks>& candidates;
};

int RekeyContainer(const std::string& path, const RekeyRun& run, const AlgorithmList& from,
                   const AlgorithmList& to, RekeyOptions options) {
  if (run.candidates) options.candidates = &*run.candidates;
  const RekeyOutcome outcome = RekeyContainerFile(path, run.passphrase.Container(), from,
                                                  run.newPassphrase.Container(), to, options);
  return ReportRekey(
      outcome.result, outcome.systemError, path,
      [&](bool to) { return from.Item(to ? outcome.to : outcome.from).text; },
      run.arguments.verbose);
}

int RekeyAge(const std::string& path, const RekeyRun& run, const RekeyOptions& options) {
  age::AgeRekeyOptions ageOptions;
  ageOptions.workFactor = run.arguments.workFactor;
  ageOptions.maxWorkFactor = run.arguments.maxWorkFactor;
  ageOptions.progress = options.progress;
  ageOptions.parallel = options.parallel;
  ageOptions.walked = options.walked;
  const age::AgeRekeyOutcome outcome = age::RekeyAgeFile(path, run.passphrase.text.View(),
                                                         run.newPassphrase.text.View(), ageOptions);
  return ReportRekey(
      outcome.result, outcome.systemError, path,
      [&](bool to) {
        return "age (work factor " +
               std::to_string(to ? outcome.toWorkFactor : outcome.fromWorkFactor) + ")";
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
  const TwoForms passphrase = OldPassphrase(arguments, Any(age));
  const TwoForms newPassphrase = NewPassphrase(arguments, passphrase, Any(age));
  const bool samePassphrase =
      passphrase.text.View() == newPassphrase.text.View() &&
      passphrase.container.has_value() == newPassphrase.container.has_value() &&
      (!passphrase.container || passphrase.container->View() == newPassphrase.container->View());
  if (samePassphrase && !arguments.workFactor &&
      (newIndex == AlgorithmList::kNone || (!detect && newIndex == algorithms.SelectedIndex()))) {
    Report("nothing to change: the new passphrase and cipher are the old ones");
    return std::nullopt;
  }
  std::optional<ContainerCheckBlocks> candidates;
  if (detect && passphrase.container) candidates.emplace(passphrase.container->View(), algorithms);
  const RekeyRun run{arguments, passphrase, newPassphrase, candidates};

  ProgressBar bar(!arguments.quiet && platform::IsTerminal(platform::kStandardError));
  SharedProgress progress(bar, files.size(), 2 * ExpectedTotal(files));
  std::vector<int> statuses(files.size(), kExitFailure);
  std::atomic<std::size_t> next = 0;
  const unsigned threads = ThreadCount(arguments);
  const auto atOnce = static_cast<unsigned>(std::min<std::size_t>(threads, files.size()));
  RunOnThreads(atOnce, [&] {
    // The old and the new cipher may be one: each side keys components of its own.
    const auto oldComponents = CreateCipherComponents();
    const auto newComponents = CreateCipherComponents();
    AlgorithmList from(oldComponents), to(newComponents);
    from.Select(algorithms.SelectedIndex());
    to.Select(newIndex);
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
      RekeyOptions options;
      options.walked = WalkedEntry(files[i]);
      // Without --threads the default count, within this file's share.
      (arguments.threads != 0 ? options.parallel.threads : options.parallel.maxThreads) =
          std::max(1u, threads / atOnce);
      options.progress = [&progress, i](std::uint64_t done, std::uint64_t) {
        progress.Update(i, done);
        return !InterruptFlag::Raised();
      };
      statuses[i] = Guarded(files[i], [&] {
        return age[i] ? RekeyAge(files[i], run, options)
                      : RekeyContainer(files[i], run, from, to, options);
      });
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
