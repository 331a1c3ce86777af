// encrypt-text and decrypt-text.
#include <unistd.h>

#include "app/commands/display_text.h"
#include "app/commands/line_batches.h"
#include "app/commands/posix_file.h"
#include "app/commands/text_commands.h"
#include "app/commands/text_files.h"
#include "cli/passphrase_input.h"
#include "cli/run.h"

namespace norvane::cli {

namespace {

// One line per entry, each ended with LF; plaintext lines in their display form unless raw.
void WriteLines(const TextLines& lines, bool asDisplayText) {
  const auto toStdout = [](std::string_view piece) {
    WriteFully(STDOUT_FILENO, piece.data(), piece.size());
  };
  WriteLinesInPieces(asDisplayText ? BytesToDisplayUtf8Lines(lines) : lines, "\n", toStdout);
}

}  // namespace

int RunTextCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  const bool encrypt = arguments.command == Command::EncryptText;
  TNrv_blockcipher& cipher = algorithms.SelectedCipher();
  const Secret passphrase = ObtainPassphrase(arguments, encrypt);
  const bool fromStdin = arguments.inputs.empty() || arguments.inputs.front() == "-";
  TextLines lines =
      fromStdin ? ReadTextLines(STDIN_FILENO) : LoadTextFile(arguments.inputs.front());
  // Every line is converted before any is encrypted, so a refused character stops the command
  // with nothing written.
  if (!arguments.raw) lines = DisplayUtf8LinesToBytes(lines);

  TextLines output;
  const bool showAsText = !encrypt && !arguments.raw;
  try {
    if (encrypt) {
      EncryptLines(lines, passphrase.Value(), cipher, output);
    } else {
      ParallelTuning tuning = kTextParallelTuning;
      tuning.threads = arguments.threads;
      DecryptLinesTuned(lines, passphrase.Value(), cipher, output, tuning);
    }
  } catch (...) {
    // The lines decrypted before a malformed one are still the user's.
    WriteLines(output, showAsText);
    throw;
  }
  WriteLines(output, showAsText);
  return kExitSuccess;
}

}  // namespace norvane::cli
