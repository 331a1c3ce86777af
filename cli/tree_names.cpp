#include "cli/tree_names.h"

#include <optional>

namespace norvane::cli {

std::string ChildPath(std::string_view folder, std::string_view entry) {
  std::string path(folder);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  path += entry;
  return path;
}

bool TakenByCommand(Command command, std::string_view entry) noexcept {
  const std::optional<jobs::Action> action = ActionOf(command);
  return action && jobs::TakenByWalk(*action, entry);
}

std::string EntryChangedReport(std::string_view path) {
  return std::string(path) + ": no longer the regular file found in its folder; skipped";
}

std::string RecursionSummary(Command command, std::size_t succeeded, std::size_t failed) {
  const char* done = command == Command::EncryptFile ? "encrypted"
                     : command == Command::Verify    ? "opened"
                     : command == Command::Rekey     ? "rekeyed"
                                                     : "decrypted";
  std::string text = std::to_string(succeeded) + (succeeded == 1 ? " file " : " files ") + done;
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  return text;
}

}  // namespace norvane::cli
