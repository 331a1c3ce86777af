#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/commands/algorithm_list.h"
#include "cli/arguments.h"

namespace norvane::cli {

enum ExitStatus : int {
  kExitSuccess = 0,
  kExitFailure = 1,
  kExitUsage = 2,  // also an existing OUT without --force
  kExitIncorrectPassphrase = 3,
  kExitCancelledBase = 128,  // + the signal that interrupted: 130 for SIGINT, 143 for SIGTERM
};

// The whole tool: the arguments after the program name in, the exit status out.
int Run(const std::vector<std::string>& args);

// "norvane-cli: <message>" on standard error.
void Report(const std::string& message);

// The text with every control character (C0, DEL, C1) written as \xNN, for messages to a
// terminal.
std::string EscapeControls(std::string_view text);

// The commands that need the cipher list are run through WithCiphers<>, which makes the list,
// refuses a cipher that -c or --new-cipher names and is not in it, and selects -c's cipher.
using CipherCommandRunner = int (*)(const Arguments&, const AlgorithmList&);
int RunWithCiphers(const Arguments& arguments, CipherCommandRunner command);
template <CipherCommandRunner Command>
int WithCiphers(const Arguments& arguments) {
  return RunWithCiphers(arguments, Command);
}

int RunCiphersCommand(const Arguments& arguments, const AlgorithmList& algorithms);
int RunFileCommand(const Arguments& arguments, const AlgorithmList& algorithms);
// The file commands with '-' as IN or OUT: standard input and output, written in place.
bool IsStreamCommand(const Arguments& arguments);
int RunStreamCommand(const Arguments& arguments, const AlgorithmList& algorithms);
// A container is never written to a terminal: whether path is one, and the refusal to give.
bool IsTerminalPath(const std::string& path);
std::string TerminalRefusal(const std::string& path);
int RunTextCommand(const Arguments& arguments, const AlgorithmList& algorithms);
// verify and rekey, on one FILE or several at once.
int RunVerifyCommand(const Arguments& arguments, const AlgorithmList& algorithms);
int RunRekeyCommand(const Arguments& arguments, const AlgorithmList& algorithms);
int RunEstimateCommand(const Arguments& arguments);
int RunGeneratePassphraseCommand(const Arguments& arguments);

}  // namespace norvane::cli
