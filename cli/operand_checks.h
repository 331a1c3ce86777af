#pragma once

#include <string>

#include "cli/arguments.h"

namespace norvane::cli {

// The checks of a file command's operands and -o that the parser makes once the whole command
// line is read; each gives the refusal, or "" when the command line may run. A command's row
// names the one that applies to it.

// encrypt-file, decrypt-file, verify: '-' alone, and -o for one IN that is not a folder.
std::string CheckFileOperands(const Arguments& arguments);
// rekey: as CheckFileOperands, but '-' has no place to be replaced in.
std::string CheckRekeyOperands(const Arguments& arguments);
// migrate: files only, since the result is read back before it takes its name.
std::string CheckMigrateOperands(const Arguments& arguments);

}  // namespace norvane::cli
