// encrypt-file and decrypt-file, on one IN or on several at once.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <variant>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "cli/shared_progress.h"
#include "cli/tree_names.h"
#include "cli/tree_walk.h"
#include "crypto/cipher_list.h"

namespace norvane::cli {

namespace {

struct FileJob {
  std::string in;
  std::string out;
  std::string prefix;  // put before its messages: "IN: " when there are several files
};

// True when writing OUT would replace a file: a regular one, or a link that leads nowhere.
// A FIFO or a device is written in place and a folder refused when the command opens it, so
// neither needs --force.
bool Exists(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return S_ISREG(status.st_mode);
  return ::lstat(path.c_str(), &status) == 0;
}

// The sum of the regular files' sizes, or 0 (unknown) when one of them is something else.
std::uint64_t ExpectedTotal(const std::vector<FileJob>& jobs) {
  std::uint64_t total = 0;
  for (const auto& job : jobs) {
    struct stat status {};
    if (::stat(job.in.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    total += static_cast<std::uint64_t>(status.st_size);
  }
  return total;
}

// What tells two names of one file apart from two files: the device and inode of an existing
// file, or for a name not yet made, the absolute path it would have.
using FileIdentity = std::variant<std::pair<dev_t, ino_t>, std::string>;

std::optional<std::pair<dev_t, ino_t>> ExistingIdentity(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return std::pair{status.st_dev, status.st_ino};
}

FileIdentity IdentityOf(const std::string& path) {
  if (auto existing = ExistingIdentity(path)) return *existing;
  std::error_code error;
  const auto absolute = std::filesystem::weakly_canonical(path, error);
  return error ? path : absolute.string();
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
        arguments.out ? arguments.out : DefaultOutName(arguments.command, in);
    if (!out) {
      Report(several ? "'" + in + "' does not end in ~nrv, so there is no default OUT"
                     : "IN does not end in ~nrv, so there is no default OUT; give -o OUT");
      return std::nullopt;
    }
    // A script should not replace a file silently; this only refuses early what the command
    // itself refuses when it names its result. The same text as IN is left to the command's
    // own refusal.
    if (!arguments.force && *out != in && Exists(*out)) {
      Report(ExistsMessage(*out));
      return std::nullopt;
    }
    jobs.push_back({in, *out, several ? in + ": " : ""});
  }
  std::set<FileIdentity> outs;
  for (const auto& job : jobs) {
    const FileIdentity out = IdentityOf(job.out);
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

// One file's command, its message reported; the exit status it deserves.
int RunJob(const FileJob& job, bool encrypt, std::string_view passphrase,
           const AlgorithmList& algorithms, const FileCommandOptions& options, bool verbose) {
  try {
    if (InterruptFlag::Raised()) throw OperationCancelled();  // a file not yet begun
    const FileCommandOutcome outcome =
        encrypt ? EncryptFileCommand(job.in, job.out, passphrase, algorithms, options)
                : DecryptFileCommand(job.in, job.out, passphrase, algorithms, options);
    const int status = StatusOf(outcome);
    if (status != kExitSuccess) Report(DescribeOutcome(outcome, job.in, job.out));
    if (status == kExitSuccess && verbose) Report(job.prefix + outcome.message);
    return status;
  } catch (const OutputExists&) {
    // Another program made OUT while this one worked: it stays, as the early check promised.
    Report(job.prefix + ExistsMessage(job.out));
    return kExitUsage;
  } catch (const OperationCancelled& error) {
    Report(job.prefix + error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(DescribeError(error, job.in, job.out));
    return kExitFailure;
  }
}

// 0 when every file succeeded; 3 when every failure was an incorrect passphrase; an
// interruption's own status once one came; 1 otherwise.
int CombinedStatus(const std::vector<int>& statuses) {
  int combined = kExitSuccess;
  for (const int status : statuses) {
    if (status > kExitCancelledBase) return status;
  }
  for (const int status : statuses) {
    if (status == kExitSuccess) continue;
    if (combined != kExitSuccess && combined != status) return kExitFailure;
    combined = status;
  }
  return combined;
}

// Every planned job run, as many at once as there are threads; each one's exit status, or
// nothing when the plan was refused (a usage error, reported).
std::optional<std::vector<int>> RunJobs(const Arguments& arguments,
                                        const AlgorithmList& algorithms) {
  const bool encrypt = arguments.command == Command::EncryptFile;
  const std::optional<std::vector<FileJob>> planned = PlanJobs(arguments);
  if (!planned) return std::nullopt;
  const std::vector<FileJob>& jobs = *planned;
  if (jobs.empty()) return std::vector<int>{};

  InterruptFlag interrupt;
  const SecretBytes passphrase = ObtainPassphrase(arguments, encrypt);
  ProgressBar bar(!arguments.quiet && ::isatty(STDERR_FILENO) == 1);
  // The sizes are summed only for a bar that shows them.
  SharedProgress progress(bar, jobs.size(), bar.Enabled() ? ExpectedTotal(jobs) : 0);

  // One file per thread, as many at once as there are threads; the threads left over help
  // to decrypt the files.
  const unsigned threads = arguments.threads != 0 ? arguments.threads : DefaultThreadCount();
  const auto atOnce = static_cast<unsigned>(std::min<std::size_t>(threads, jobs.size()));
  std::vector<int> statuses(jobs.size(), kExitFailure);
  std::atomic<std::size_t> next = 0;
  // Each thread keys components of its own; the list's selection says which cipher.
  const auto work = [&] {
    const auto components = CreateCipherComponents();
    AlgorithmList own(components);
    own.Select(algorithms.SelectedIndex());
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      FileCommandOptions options;
      options.replaceExisting = arguments.force;
      // Without --threads the cipher's speed picks the count, within this file's share.
      const unsigned share = std::max(1u, threads / atOnce);
      (arguments.threads != 0 ? options.parallel.threads : options.parallel.maxThreads) = share;
      options.progress = [&progress, i](std::uint64_t done, std::uint64_t) {
        progress.Update(i, done);
        return !InterruptFlag::Raised();
      };
      statuses[i] = RunJob(jobs[i], encrypt, passphrase.View(), own, options, arguments.verbose);
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < atOnce; ++t) pool.emplace_back(work);
    work();
  }
  bar.Finish();
  return statuses;
}

// -r: every folder among the INs stands for the files below it that the command takes; the
// files then go as several INs do, and a summary line closes the run.
int RunRecursively(const Arguments& arguments, const AlgorithmList& algorithms) {
  Arguments expanded = arguments;
  expanded.inputs.clear();
  std::size_t walkFailures = 0;
  for (const std::string& in : arguments.inputs) {
    struct stat status {};
    if (::lstat(in.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
      expanded.inputs.push_back(in);  // the file command says what is wrong with it
      continue;
    }
    WalkResult walk = WalkFolder(in, arguments.command);
    for (const std::string& failure : walk.failures) Report(failure);
    walkFailures += walk.failures.size();
    for (std::string& file : walk.files) expanded.inputs.push_back(std::move(file));
  }
  const std::optional<std::vector<int>> statuses = RunJobs(expanded, algorithms);
  if (!statuses) return kExitUsage;
  std::vector<int> all = *statuses;
  all.insert(all.end(), walkFailures, kExitFailure);
  const auto succeeded = static_cast<std::size_t>(std::ranges::count(*statuses, kExitSuccess));
  Report(RecursionSummary(arguments.command, succeeded, all.size() - succeeded));
  return CombinedStatus(all);
}

}  // namespace

int RunFileCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  if (IsStreamCommand(arguments)) return RunStreamCommand(arguments, algorithms);
  if (arguments.command == Command::EncryptFile && arguments.out &&
      IsTerminalPath(*arguments.out)) {
    Report(TerminalRefusal(*arguments.out));
    return kExitUsage;
  }
  if (arguments.recursive) return RunRecursively(arguments, algorithms);
  const std::optional<std::vector<int>> statuses = RunJobs(arguments, algorithms);
  return statuses ? CombinedStatus(*statuses) : kExitUsage;
}

}  // namespace norvane::cli
