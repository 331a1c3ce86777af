// encrypt-file, decrypt-file and migrate, on one IN or on several at once.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <variant>

#include "app/commands/container_cipher.h"
#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "app/jobs/file_job.h"
#include "app/jobs/out_names.h"
#include "cli/file_jobs.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "cli/shared_progress.h"
#include "cli/tree_names.h"
#include "cli/tree_walk.h"
#include "platform/file.h"
#include "platform/folder_walk.h"
#include "platform/standard_streams.h"

namespace norvane::cli {

namespace {

struct FileJob {
  std::string in;
  std::string out;
  std::string prefix;  // put before its messages: "IN: " when there are several files
  const platform::FolderEntry* walked = nullptr;  // IN as the walk found it; OUT is in its folder
};

// True when writing OUT would replace a file: a regular one, or a link that leads nowhere.
// A FIFO or a device at an OUT the user named is written in place and a folder refused when
// the command opens it, so neither needs --force. At a default OUT anything is in the way.
bool Exists(const std::string& path, bool named) {
  platform::FileStatus status;
  if (named && platform::StatusOfPath(path, status)) return status.IsRegular();
  return platform::StatusOfPath(path, status, false);
}

bool IsFolder(const std::string& path) {
  platform::FileStatus status;
  return platform::StatusOfPath(path, status) && status.kind == platform::FileKind::Folder;
}

// What a walked IN's OUT, a name in the same folder, is: whether anything is there, and the
// identity that tells it from the other files of the run.
struct WalkedOut {
  bool exists = false;
  FileIdentity identity;
};

WalkedOut LookAtWalkedOut(const FileJob& job) {
  const std::string name = std::filesystem::path(job.out).filename().string();
  platform::FileStatus status;
  if (!platform::StatusInFolder(*job.walked->folder, name, status)) {
    // Nothing there: its path as the walk spelled it is its identity.
    return {false, job.out};
  }
  if (status.kind == platform::FileKind::Link) return {true, IdentityOf(job.out)};
  return {true, status.identity};
}

// Every IN with its OUT, or a usage error reported. All of it is checked before anything is
// read, the passphrase included. Names are compared as files, so ./a and a are one.
std::optional<std::vector<FileJob>> PlanJobs(const Arguments& arguments) {
  const bool several = arguments.inputs.size() > 1;
  std::vector<FileJob> jobs;
  std::map<FileIdentity, std::string> ins;
  for (const auto& in : arguments.inputs) {
    if (!ins.emplace(IdentityOf(in), in).second) {
      Report("'" + in + "' is given twice");
      return std::nullopt;
    }
    const std::optional<std::string> out =
        arguments.out ? arguments.out : DefaultOutName(arguments.command, in, arguments.format);
    if (!out) {
      const std::string endings =
          arguments.command == Command::DecryptFile ? "~nrv or .age" : "~nrv";
      Report(several ? "'" + in + "' does not end in " + endings + ", so there is no default OUT"
                     : in + " does not end in " + endings +
                           ", so there is no default OUT; give -o OUT");
      return std::nullopt;
    }
    // Writing OUT over the IN it reads would lose IN, however the two names are spelled: a
    // command line that asks for it is refused as a usage error.
    if (!in.empty() && (*out == in || IdentityOf(*out) == IdentityOf(in))) {
      Report(in + ": " + std::string(FileCommandMessage(FileCommandResult::EqualNames)));
      return std::nullopt;
    }
    jobs.push_back({in, *out, several ? in + ": " : "", WalkedEntry(in)});
  }
  std::set<FileIdentity> outs;
  for (const auto& job : jobs) {
    // A script should not replace a file silently; this only refuses early what the command
    // itself refuses when it names its result. The same text as IN is left to the command's
    // own refusal.
    const WalkedOut walkedOut = job.walked != nullptr ? LookAtWalkedOut(job) : WalkedOut{};
    const bool exists =
        job.walked != nullptr ? walkedOut.exists : Exists(job.out, arguments.out.has_value());
    if (!arguments.force && job.out != job.in && exists) {
      Report(ExistsMessage(job.out));
      return std::nullopt;
    }
    const FileIdentity out = job.walked != nullptr ? walkedOut.identity : IdentityOf(job.out);
    // Replacing a file that another job is reading would make the result depend on timing,
    // and lose that IN. Its own IN is left to the command, which refuses it by itself.
    const auto in = ins.find(out);
    if (in != ins.end() && in->second != job.in) {
      Report("'" + job.out + "' is both an IN and an OUT");
      return std::nullopt;
    }
    if (!outs.insert(out).second) {
      Report("'" + job.out + "' is the OUT of two INs");
      return std::nullopt;
    }
  }
  return jobs;
}

int StatusOf(const FileCommandOutcome& outcome) {
  switch (outcome.result) {
    case FileCommandResult::Encrypted:
    case FileCommandResult::Decrypted:
      return kExitSuccess;
    case FileCommandResult::IncorrectPassphrase:
      return kExitIncorrectPassphrase;
    default:
      return kExitFailure;
  }
}

// The passphrases of a run: the one that opens or makes the files, and migrate's age one.
struct RunPassphrases {
  jobs::JobPassphrase passphrase;
  jobs::JobPassphrase age;
};

// What a file command's run knows besides the file.
struct JobContext {
  const Arguments& arguments;
  const RunPassphrases& passphrases;
  const ContainerCheckBlocks* checkBlocks;  // with -c auto
  std::optional<std::size_t> cipher;        // the cipher -c names; nothing with -c auto
};

// Whether decryption reads IN as an age file: one that starts like one, and every NAME.age a
// walk took for one, so that anything else under that name is refused as not an age file
// rather than tried as a container.
bool ReadAsAge(const FileJob& job) {
  return (job.walked != nullptr && job.in.ends_with(jobs::EndingOf(jobs::Format::Age))) ||
         jobs::FormatOf(jobs::Endpoint::Named(job.in)) == jobs::Format::Age;
}

FileCommandOutcome RunCommandOn(const FileJob& job, const JobContext& context,
                                const jobs::JobOptions& options) {
  const Arguments& arguments = context.arguments;
  jobs::FileJob request;
  request.action = ActionOf(arguments.command).value();
  request.in = jobs::Endpoint::Named(job.in);
  request.in.walked = job.walked;
  request.out = jobs::Endpoint::Named(job.out);
  request.passphrase = &context.passphrases.passphrase;
  request.newPassphrase = &context.passphrases.age;
  request.cipher = context.cipher;
  if (request.action == jobs::Action::Encrypt) {
    request.format =
        arguments.format == FileFormat::Age ? jobs::Format::Age : jobs::Format::Container;
  } else if (request.action == jobs::Action::Decrypt) {
    request.format = ReadAsAge(job) ? jobs::Format::Age : jobs::Format::Container;
  }
  request.options = options;
  return jobs::RunFileJob(request);
}

// A failure of one file's command, its message reported; the exit status it deserves.
int ReportFailure(const FileJob& job, std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const OutputExists&) {
    // Another program made OUT while this one worked: it stays, as the early check promised.
    Report(job.prefix + ExistsMessage(job.out));
    return kExitUsage;
  } catch (const OperationCancelled& error) {
    Report(job.in + ": " + error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(DescribeError(error, job.in, job.out));
    return kExitFailure;
  }
}

// One file's command, its message reported; the exit status it deserves. With --verbose the
// line that tells of its success goes to done, to be reported once the result is durable.
int RunJob(const FileJob& job, const JobContext& context, const jobs::JobOptions& options,
           std::string& done) {
  try {
    if (InterruptFlag::Raised()) throw OperationCancelled();  // a file not yet begun
    const FileCommandOutcome outcome = RunCommandOn(job, context, options);
    const int status = StatusOf(outcome);
    if (job.walked != nullptr && outcome.result == FileCommandResult::CannotOpenIn &&
        outcome.systemError == platform::kEntryChanged) {
      Report(EntryChangedReport(job.in));
    } else if (status != kExitSuccess) {
      Report(DescribeOutcome(outcome, job.in, job.out));
    }
    if (status == kExitSuccess && context.arguments.verbose) {
      const bool found = context.checkBlocks != nullptr && outcome.cipher;
      done = job.prefix +
             (context.arguments.command == Command::Migrate ? "File migrated" : outcome.message) +
             (found ? " (" + jobs::CipherName(*outcome.cipher) + ")" : std::string());
    }
    return status;
  } catch (...) {
    return ReportFailure(job, std::current_exception());
  }
}

// Files this small gain nothing from more than a few threads: each is a handful of system
// calls on its folder, and further threads only wait in the kernel for the folder's locks,
// which costs system time (bench/small_files_bench.sh).
constexpr unsigned kSmallFileThreads = 4;
constexpr std::uint64_t kSmallFileBytes = 256 * 1024;

// --threads, or one per core; a few for a walk that found small files.
unsigned ThreadsFor(const Arguments& arguments, const std::vector<FileJob>& jobs) {
  const unsigned threads = ThreadCount(arguments);
  if (arguments.threads != 0 || jobs.empty()) return threads;
  std::uint64_t total = 0;
  for (const FileJob& job : jobs) {
    if (job.walked == nullptr) return threads;  // a size would take a look of its own
    total += job.walked->size;
  }
  return total / jobs.size() < kSmallFileBytes ? std::min(threads, kSmallFileThreads) : threads;
}

// The passphrase as each run needs it, asked for once: twice on a terminal for encryption,
// then the new one for migrate. A run that only reads containers keeps the container's
// limits from the first byte.
RunPassphrases ObtainRunPassphrases(const Arguments& arguments, const std::vector<FileJob>& jobs) {
  RunPassphrases passphrases;
  const bool encrypt = arguments.command == Command::EncryptFile;
  const bool ageOnly = encrypt && arguments.format == FileFormat::Age;
  const bool anyAge = ageOnly || (arguments.command == Command::DecryptFile &&
                                  std::ranges::any_of(jobs, ReadAsAge));
  if (arguments.command != Command::Migrate && !anyAge) {
    passphrases.passphrase =
        jobs::JobPassphrase::ContainerOnly(ObtainPassphrase(arguments, encrypt));
    return passphrases;
  }
  const int workFactor = arguments.workFactor.value_or(kDefaultAgeWorkFactor);
  SecretBytes text = ageOnly
                         ? ObtainEncryptingPassphrase(arguments, PassphraseFormat::Age(workFactor))
                         : ObtainAgePassphrase(arguments);
  if (arguments.command != Command::Migrate) {
    passphrases.passphrase = jobs::JobPassphrase(std::move(text));
    return passphrases;
  }
  // migrate needs the container's form before anything else is asked.
  SecretBytes container = ContainerPassphrase(text);
  std::optional<SecretBytes> fresh = ObtainMigrationPassphrase(arguments, workFactor);
  SecretBytes age;
  age.Append(fresh ? fresh->View() : text.View());
  passphrases.passphrase = jobs::JobPassphrase::ContainerOnly(std::move(container));
  passphrases.age = jobs::JobPassphrase(std::move(age));
  return passphrases;
}

// Every planned job run, as many at once as there are threads; each one's exit status, or
// nothing when the plan was refused (a usage error, reported).
std::optional<std::vector<int>> RunJobs(const Arguments& arguments,
                                        const AlgorithmList& algorithms) {
  // A folder without -r is refused before anything else is asked, the passphrase included,
  // saying how to take it whole.
  if (!arguments.recursive) {
    for (const auto& in : arguments.inputs) {
      if (IsFolder(in)) {
        Report(FolderInRefusal(in, Accepts(RowOf(arguments.command), Option::Recursive)));
        return std::vector<int>{kExitFailure};
      }
    }
  }
  const std::optional<std::vector<FileJob>> planned = PlanJobs(arguments);
  if (!planned) return std::nullopt;
  const std::vector<FileJob>& jobs = *planned;
  if (jobs.empty()) return std::vector<int>{};

  InterruptFlag interrupt;
  const RunPassphrases passphrases = ObtainRunPassphrases(arguments, jobs);
  // Without -c every cipher's check block, made once for the whole run: each container then
  // costs a comparison and the key schedule of its own cipher alone. A passphrase that no
  // container can have (age files only) makes none.
  std::optional<ContainerCheckBlocks> checkBlocks;
  if (IsAutoCipher(arguments) && passphrases.passphrase.HasContainerForm()) {
    checkBlocks.emplace(passphrases.passphrase.ContainerForm(), algorithms);
  }
  std::optional<int> cipher;
  if (!IsAutoCipher(arguments)) cipher = algorithms.SelectedIndex();
  const JobContext context{arguments, passphrases, checkBlocks ? &*checkBlocks : nullptr, cipher};
  ProgressBar bar(!arguments.quiet && platform::IsTerminal(platform::kStandardError));
  std::vector<std::string> ins;
  for (const auto& job : jobs) ins.push_back(job.in);
  // The sizes are summed only for a bar that shows them; migrate reads each container, then
  // the age file it made, as much again.
  const std::uint64_t factor = arguments.command == Command::Migrate ? 2 : 1;
  SharedProgress progress(bar, jobs.size(), bar.Enabled() ? factor * ExpectedTotal(ins) : 0);

  // One file per thread, as many at once as there are threads; the threads left over help
  // to decrypt the files.
  const unsigned threads = ThreadsFor(arguments, jobs);
  const auto atOnce = static_cast<unsigned>(std::min<std::size_t>(threads, jobs.size()));
  std::vector<int> statuses(jobs.size(), kExitFailure);
  std::vector<std::string> doneLines(jobs.size());
  const platform::UmaskForTheRun umask;
  platform::FolderSyncs folderSyncs;
  // Results named later, together, report their failures here: by then the job that made
  // one may have reported its success already.
  std::mutex namingMutex;
  std::map<std::size_t, int> namingStatuses;
  platform::CommitBatch batch(folderSyncs, platform::CommitBatch::LimitForDescriptors());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      jobs::JobOptions options;
      options.replaceExisting = arguments.force;
      options.workFactor = arguments.workFactor.value_or(kDefaultAgeWorkFactor);
      options.armor = arguments.armor;
      options.maxWorkFactor = arguments.maxWorkFactor;
      if (checkBlocks) options.checkBlocks = &*checkBlocks;
      options.folderSyncs = &folderSyncs;
      options.commitBatch = &batch;
      options.namingFailed = [&, i](std::exception_ptr failure) {
        const int status = ReportFailure(jobs[i], failure);
        const std::lock_guard lock(namingMutex);
        namingStatuses[i] = status;
      };
      options.outNameIsDefault = !arguments.out;
      // Without --threads the cipher's speed picks the count, within this file's share.
      const unsigned share = std::max(1u, threads / atOnce);
      (arguments.threads != 0 ? options.parallel.threads : options.parallel.maxThreads) = share;
      options.progress = [&progress, i](std::uint64_t done, std::uint64_t) {
        progress.Update(i, done);
        return !InterruptFlag::Raised();
      };
      statuses[i] = RunJob(jobs[i], context, options, doneLines[i]);
    }
  };
  RunOnThreads(atOnce, work);
  bar.Finish();
  // Every result is durable and named; one flush per folder makes the names durable, and
  // only then has the run succeeded.
  batch.Flush();
  for (const auto& [i, status] : namingStatuses) statuses[i] = status;
  try {
    folderSyncs.Sync();
  } catch (const std::exception& error) {
    Report(std::string("flushing the output folders: ") + error.what());
    for (int& status : statuses) {
      if (status == kExitSuccess) status = kExitFailure;
    }
  }
  // Success is told only of results that are durable under their names.
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (statuses[i] == kExitSuccess && !doneLines[i].empty()) Report(doneLines[i]);
  }
  return statuses;
}

}  // namespace

int RunFileCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  if (IsStreamCommand(arguments)) return RunStreamCommand(arguments, algorithms);
  if (arguments.command == Command::EncryptFile && arguments.out &&
      IsTerminalPath(*arguments.out)) {
    Report(TerminalRefusal(*arguments.out));
    return kExitUsage;
  }
  if (arguments.recursive) {
    return RunRecursively(arguments,
                          [&](const Arguments& expanded) { return RunJobs(expanded, algorithms); });
  }
  const std::optional<std::vector<int>> statuses = RunJobs(arguments, algorithms);
  return statuses ? CombinedStatus(*statuses) : kExitUsage;
}

}  // namespace norvane::cli
