#include "cli/file_jobs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "app/commands/parallel_tuning.h"
#include "cli/run.h"
#include "cli/tree_names.h"
#include "cli/tree_walk.h"

namespace norvane::cli {

unsigned ThreadCount(const Arguments& arguments) {
  return arguments.threads != 0 ? arguments.threads : DefaultThreadCount();
}

void RunOnThreads(unsigned atOnce, const std::function<void()>& work) {
  std::vector<std::jthread> pool;
  for (unsigned t = 1; t < atOnce; ++t) pool.emplace_back(work);
  work();
}

std::uint64_t ExpectedTotal(const std::vector<std::string>& paths) {
  std::uint64_t total = 0;
  for (const auto& path : paths) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    total += static_cast<std::uint64_t>(status.st_size);
  }
  return total;
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return std::pair{status.st_dev, status.st_ino};
  std::error_code error;
  const auto absolute = std::filesystem::weakly_canonical(path, error);
  return error ? path : absolute.string();
}

bool AllDistinct(const std::vector<std::string>& paths) {
  std::set<FileIdentity> seen;
  for (const auto& path : paths) {
    if (!seen.insert(IdentityOf(path)).second) {
      Report("'" + path + "' is given twice");
      return false;
    }
  }
  return true;
}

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

int RunRecursively(const Arguments& arguments, const RunFiles& run) {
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
  const std::optional<std::vector<int>> statuses = run(expanded);
  if (!statuses) return kExitUsage;
  std::vector<int> all = *statuses;
  all.insert(all.end(), walkFailures, kExitFailure);
  const auto succeeded = static_cast<std::size_t>(std::ranges::count(*statuses, kExitSuccess));
  Report(RecursionSummary(arguments.command, succeeded, all.size() - succeeded));
  return CombinedStatus(all);
}

}  // namespace norvane::cli
