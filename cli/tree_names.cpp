#include "cli/tree_names.h"

#include "cli/arguments.h"

namespace norvane::cli {

std::string ChildPath(std::string_view folder, std::string_view entry) {
  std::string path(folder);
  if (!path.empty() && !path.ends_with('/')) path += '/';
  path += entry;
  return path;
}

bool IsEntryName(std::string_view entry) noexcept {
  return !entry.empty() && entry != "." && entry != ".." &&
         entry.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

namespace {

// Whether entry ends in suffix and what is left is a name of its own: ".~nrv", "..~nrv",
// ".age" and "..age" would decrypt onto the folder itself or the one above it.
bool EndsAfterOwnName(std::string_view entry, std::string_view suffix) noexcept {
  return entry.ends_with(suffix) && IsEntryName(entry.substr(0, entry.size() - suffix.size()));
}

}  // namespace

bool TakenByCommand(Command command, std::string_view entry) noexcept {
  const std::string_view container = kEncryptedSuffix;
  const std::string_view age = kAgeSuffix;
  if (command == Command::EncryptFile) return !entry.ends_with(container);
  if (command == Command::DecryptFile) {
    return EndsAfterOwnName(entry, container) || EndsAfterOwnName(entry, age);
  }
  if (command == Command::Verify || command == Command::Rekey) {
    return entry.ends_with(container) || entry.ends_with(age);
  }
  return false;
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
