#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {

struct CliResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

struct CliRun {
  std::vector<std::string> args;
  std::string folder;                  // working folder of the tool
  std::string stdinText;               // what standard input holds
  std::optional<std::string> fd3Text;  // if set, descriptor 3 reads this
  int openFiles = 0;                   // if set, the limit on the tool's open descriptors
  bool stdoutTerminal = false;         // standard output a pseudo-terminal; out reads it back
};

// Runs the built norvane-cli without a controlling terminal and waits for it.
CliResult RunCli(const CliRun& run);

// Starts it and returns at once; FinishCli waits and collects. With a deadline, a tool still
// running when it passes is killed (status 128 + SIGKILL), so a test of a hang fails in time.
pid_t StartCli(const CliRun& run, const std::string& outputPrefix);
CliResult FinishCli(pid_t child, const std::string& outputPrefix,
                    std::optional<std::chrono::milliseconds> deadline = std::nullopt);

}  // namespace norvane::test
