// encrypt-file and decrypt-file, on one IN or on several at once.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <thread>

#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "cli/interrupt.h"
#include "cli/passphrase_input.h"
#include "cli/progress_bar.h"
#include "cli/run.h"
#include "cli/shared_progress.h"
#include "crypto/cipher_list.h"

namespace norvane::cli {

namespace {

struct FileJob {
  std::string in;
  std::string out;
  std::string prefix;  // put before its messages: "IN: " when there are several files
};

bool Exists(const std::string& path) {
  struct stat status {};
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

// Every IN with its OUT, or a usage error reported. All of it is checked before anything is
// read, the passphrase included.
std::optional<std::vector<FileJob>> PlanJobs(const Arguments& arguments) {
  const bool several = arguments.inputs.size() > 1;
  std::vector<FileJob> jobs;
  std::set<std::string> ins;
  for (const auto& in : arguments.inputs) {
    if (!ins.insert(in).second) {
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
    // A script should not replace a file silently. The same text as IN is left to the
    // command's own refusal.
    if (!arguments.force && *out != in && Exists(*out)) {
      Report("'" + *out + "' exists; use --force to replace it");
      return std::nullopt;
    }
    jobs.push_back({in, *out, several ? in + ": " : ""});
  }
  for (const auto& job : jobs) {
    // Replacing a file that another job is reading would make the result depend on timing.
    if (job.out != job.in && ins.contains(job.out)) {
      Report("'" + job.out + "' is both an IN and an OUT");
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
int RunJob(const FileJob& job, bool encrypt, const std::string& passphrase,
           const AlgorithmList& algorithms, const FileCommandOptions& options, bool verbose) {
  try {
    if (InterruptFlag::Raised()) throw OperationCancelled();  // a file not yet begun
    const FileCommandOutcome outcome =
        encrypt ? EncryptFileCommand(job.in, job.out, passphrase, algorithms, options)
                : DecryptFileCommand(job.in, job.out, passphrase, algorithms, options);
    const int status = StatusOf(outcome);
    if (status != kExitSuccess || verbose) Report(job.prefix + outcome.message);
    return status;
  } catch (const std::exception& error) {
    Report(job.prefix + error.what());
    return kExitFailure;
  }
}

// 0 when every file succeeded; 3 when every failure was an incorrect passphrase; 1 otherwise.
int CombinedStatus(const std::vector<int>& statuses) {
  int combined = kExitSuccess;
  for (const int status : statuses) {
    if (status == kExitSuccess) continue;
    if (combined != kExitSuccess && combined != status) return kExitFailure;
    combined = status;
  }
  return combined;
}

}  // namespace

int RunFileCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  const bool encrypt = arguments.command == Command::EncryptFile;
  const std::optional<std::vector<FileJob>> planned = PlanJobs(arguments);
  if (!planned) return kExitUsage;
  const std::vector<FileJob>& jobs = *planned;

  InterruptFlag interrupt;
  const Secret passphrase = ObtainPassphrase(arguments, encrypt);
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
      // Without --threads the cipher's speed picks the count, within this file's share.
      const unsigned share = std::max(1u, threads / atOnce);
      (arguments.threads != 0 ? options.parallel.threads : options.parallel.maxThreads) = share;
      options.progress = [&progress, i](std::uint64_t done, std::uint64_t) {
        progress.Update(i, done);
        return !InterruptFlag::Raised();
      };
      statuses[i] = RunJob(jobs[i], encrypt, passphrase.Value(), own, options, arguments.verbose);
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < atOnce; ++t) pool.emplace_back(work);
    work();
  }
  bar.Finish();
  return CombinedStatus(statuses);
}

}  // namespace norvane::cli
