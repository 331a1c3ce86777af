#pragma once

#include <string>
#include <string_view>

#include "cli/command_table.h"

namespace norvane::cli {

// The names a walk through folders deals with, without touching the file system.

// The path of an entry of folder, folder spelled as the user gave it: "docs" + "a" is
// "docs/a", "docs/" + "a" is "docs/a", "/" + "etc" is "/etc".
std::string ChildPath(std::string_view folder, std::string_view entry);

// Whether a folder entry is a real name to descend into or take: not "", "." or "..", and
// without a slash or a NUL byte (which no file system entry has).
bool IsEntryName(std::string_view entry) noexcept;

// Whether the command takes a regular file of that name found below a folder: encryption
// every file that does not end in ~nrv, decryption every file that does and whose name
// without the ending is a name of its own (not empty, "." or ".."), its default OUT; verify
// and rekey every file that ends in ~nrv.
bool TakenByCommand(Command command, std::string_view entry) noexcept;

// "12 files encrypted, 1 failed"; "1 file decrypted"; "0 files encrypted".
std::string RecursionSummary(Command command, std::size_t succeeded, std::size_t failed);

}  // namespace norvane::cli
