// How a file command ends, in words: shared by every format's commands and the front door,
// also in a build that writes no files.
#include "app/commands/file_commands.h"

namespace norvane {

FileCommandOutcome MakeFileCommandOutcome(FileCommandResult result) {
  FileCommandOutcome outcome;
  outcome.result = result;
  outcome.message = FileCommandMessage(result);
  return outcome;
}

std::string_view FileCommandMessage(FileCommandResult result) noexcept {
  switch (result) {
    case FileCommandResult::Encrypted:
      return "File encrypted";
    case FileCommandResult::Decrypted:
      return "File decrypted";
    case FileCommandResult::EmptyInName:
      return "Please enter an in filename";
    case FileCommandResult::EmptyOutName:
      return "Please enter an out filename";
    case FileCommandResult::EqualNames:
      return "The out filename must be different from the in filename";
    case FileCommandResult::CannotOpenIn:
      return "Unable to open the in file";
    case FileCommandResult::CannotOpenOut:
      return "Unable to open then out file";
    case FileCommandResult::IncorrectPassphrase:
      return "Incorrect passphrase";
  }
  return {};
}

}  // namespace norvane
