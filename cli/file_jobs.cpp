#include "cli/file_jobs.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

#include "app/commands/parallel_tuning.h"
#include "app/commands/work_pool.h"
#include "cli/interrupt.h"
#include "cli/run.h"
#include "cli/tree_names.h"
#include "cli/tree_walk.h"
#include "platform/process_limits.h"

namespace norvane::cli {

namespace {

// The files the walk of the running -r found, by path; set while its files are run.
const std::unordered_map<std::string, platform::FolderEntry>* walked = nullptr;

}  // namespace

const platform::FolderEntry* WalkedEntry(const std::string& path) noexcept {
  if (walked == nullptr) return nullptr;
  const auto found = walked->find(path);
  return found == walked->end() ? nullptr : &found->second;
}

bool OpenIn(platform::InputFile& file, const std::string& path) {
  const platform::FolderEntry* entry = WalkedEntry(path);
  return entry != nullptr ? file.Open(*entry) : file.Open(path);
}

unsigned ThreadCount(const Arguments& arguments) {
  return arguments.threads != 0 ? arguments.threads : DefaultThreadCount();
}

void RunOnThreads(unsigned atOnce, const std::function<void()>& work) {
  // Each share is one of atOnce workers taking files off the run's list until none is left.
  WorkPool::Shared().Run(atOnce, atOnce, [&work](std::size_t, unsigned worker) {
    if (worker == 0) return work();
    // A pool thread blocked in a read or a write is woken by an interrupt while it works.
    const InterruptibleThread interruptible;
    work();
  });
}

std::uint64_t ExpectedTotal(const std::vector<std::string>& paths) {
  std::uint64_t total = 0;
  for (const auto& path : paths) {
    // The walk saw it a moment ago.
    if (const platform::FolderEntry* entry = WalkedEntry(path)) {
      total += entry->size;
      continue;
    }
    platform::FileStatus status;
    if (!platform::StatusOfPath(path, status) || !status.IsRegular()) return 0;
    total += status.size;
  }
  return total;
}

FileIdentity IdentityOf(const std::string& path) {
  if (const platform::FolderEntry* entry = WalkedEntry(path)) return entry->identity;
  platform::FileStatus status;
  if (platform::StatusOfPath(path, status)) return status.identity;
  // A name not yet made: its folder's identity and its last part, which one look tells
  // apart without resolving the whole path.
  const std::filesystem::path location(path);
  const std::string name = location.filename().string();
  const std::filesystem::path folder = location.parent_path();
  if (name != "." && name != ".." && !name.empty() &&
      platform::StatusOfPath(folder.empty() ? "." : folder.string(), status)) {
    return std::to_string(status.identity.device) + ":" + std::to_string(status.identity.inode) +
           "/" + name;
  }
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
  // Each folder the walk keeps open holds a descriptor until the run ends.
  platform::AllowEveryDescriptor();
  Arguments expanded = arguments;
  expanded.inputs.clear();
  std::unordered_map<std::string, platform::FolderEntry> found;
  std::size_t walkFailures = 0;
  for (const std::string& in : arguments.inputs) {
    platform::FileStatus status;
    if (!platform::StatusOfPath(in, status, false) || status.kind != platform::FileKind::Folder) {
      expanded.inputs.push_back(in);  // the file command says what is wrong with it
      continue;
    }
    WalkResult walk = WalkFolder(in, arguments.command);
    for (const std::string& failure : walk.failures) Report(failure);
    walkFailures += walk.failures.size();
    for (WalkedFile& file : walk.files) {
      expanded.inputs.push_back(file.path);
      found.emplace(std::move(file.path), std::move(file.entry));
    }
  }
  walked = &found;
  std::optional<std::vector<int>> statuses;
  try {
    statuses = run(expanded);
  } catch (...) {
    walked = nullptr;
    throw;
  }
  walked = nullptr;
  if (!statuses) return kExitUsage;
  std::vector<int> all = *statuses;
  all.insert(all.end(), walkFailures, kExitFailure);
  const auto succeeded = static_cast<std::size_t>(std::ranges::count(*statuses, kExitSuccess));
  Report(RecursionSummary(arguments.command, succeeded, all.size() - succeeded));
  return CombinedStatus(all);
}

}  // namespace norvane::cli
