#include "cli/tree_walk.h"

#include <cerrno>
#include <memory>

#include "cli/messages.h"
#include "cli/tree_names.h"
#include "platform/folder_walk.h"

namespace norvane::cli {

namespace {

void Walk(const std::shared_ptr<const platform::File>& folder, const std::string& path,
          Command command, WalkResult& result) {
  std::vector<std::string> names;
  if (const int error = platform::ListFolder(*folder, names); error != 0) {
    result.failures.push_back(path + ": " + SystemReason(error));
    if (names.empty()) return;
  }
  for (const std::string& name : names) {
    if (!IsEntryName(name)) continue;
    const std::string child = ChildPath(path, name);
    platform::FileStatus status;
    if (!platform::StatusInFolder(*folder, name, status)) {
      result.failures.push_back(child + ": " + SystemReason(errno));
    } else if (status.kind == platform::FileKind::Folder) {
      if (const auto sub = platform::OpenSubfolder(*folder, name)) {
        Walk(sub, child, command, result);
      } else {
        // Also a link put in its place since the look, which is not followed.
        result.failures.push_back(child + ": " + SystemReason(errno));
      }
    } else if (status.IsRegular() && TakenByCommand(command, name)) {
      result.files.push_back({child, {folder, name, status.identity, status.size}});
    }
  }
}

}  // namespace

WalkResult WalkFolder(const std::string& folder, Command command) {
  WalkResult result;
  // The folder named is opened as the user named it, links included; below it, none.
  const auto top = platform::OpenFolder(folder);
  if (top == nullptr) {
    result.failures.push_back(folder + ": " + SystemReason(errno));
    return result;
  }
  Walk(top, folder, command, result);
  return result;
}

}  // namespace norvane::cli
