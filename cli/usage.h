#pragma once

#include <string>

#include "cli/arguments.h"

namespace norvane::cli {

inline constexpr const char* kProgramName = "norvane-cli";

// The usage shown when no command is given.
std::string UsageText();
// The line that follows the message of any other usage error.
std::string TryHelpText();
// --help of the tool (Command::None) or of one command.
std::string HelpText(Command command);
std::string VersionText();
// "norvane-cli encrypt-file [OPTION]... IN..."
std::string Synopsis(const CommandRow& command);

}  // namespace norvane::cli
