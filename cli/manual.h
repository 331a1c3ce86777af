#pragma once

#include <string>
#include <vector>

#include "cli/command_table.h"

namespace norvane::cli {

// The manual page norvane-cli(1) in roff, made from the command table.
std::string ManualPage(const std::string& version, const std::string& date = "");

enum class Shell { Bash, Zsh, Fish };

// A completion script for shell: commands, each command's options, cipher names after -c, and
// files or folders where the table says so.
std::string CompletionScript(Shell shell, const std::vector<std::string>& cipherNames);

}  // namespace norvane::cli
