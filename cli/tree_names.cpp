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

bool TakenByCommand(Command command, std::string_view entry) noexcept {
  const std::string_view suffix = kEncryptedSuffix;
  const bool encrypted = entry.ends_with(suffix);
  if (command == Command::EncryptFile) return !encrypted;
  // ".~nrv" and "..~nrv" would decrypt onto the folder itself or the one above it.
  if (command == Command::DecryptFile) {
    return encrypted && IsEntryName(entry.substr(0, entry.size() - suffix.size()));
  }
  if (command == Command::Verify || command == Command::Rekey) {
    return encrypted || entry.ends_with(std::string_view(kAgeSuffix));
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
