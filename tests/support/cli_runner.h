#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {

struct CliResult {
  int status = -1;             // exit status, or 128 + signal
  bool endedBySignal = false;  // a signal ended the process, rather than the tool exiting
  std::string out;
  std::string err;
  std::string terminal;  // what the tool wrote to its controlling terminal, if it had one
};

struct CliRun {
  std::vector<std::string> args;
  std::string folder;                  // working folder of the tool
  std::string stdinText;               // what standard input holds
  std::optional<std::string> fd3Text;  // if set, descriptor 3 reads this
  int openFiles = 0;                   // if set, the limit on the tool's open descriptors
  bool stdoutTerminal = false;         // standard output a pseudo-terminal; out reads it back
  // If set, the tool gets a controlling terminal, and each line is typed at one of its
  // passphrase prompts in turn, once the prompt has turned echo off.
  std::vector<std::string> typedAtPrompts = {};
};

// Writes a passphrase file as its owner would keep it, readable by nobody else: the tool
// warns about one that others can read or write.
void WritePassphraseFile(const std::string& path, const std::string& text);

// Runs the built norvane-cli and waits for it; without typedAtPrompts it has no controlling
// terminal.
CliResult RunCli(const CliRun& run);

// Starts it and returns at once; FinishCli waits and collects. With a deadline, a tool still
// running when it passes is killed (status 128 + SIGKILL), so a test of a hang fails in time.
pid_t StartCli(const CliRun& run, const std::string& outputPrefix);
CliResult FinishCli(pid_t child, const std::string& outputPrefix,
                    std::optional<std::chrono::milliseconds> deadline = std::nullopt);

}  // namespace norvane::test
