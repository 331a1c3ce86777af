#pragma once

#include <string>
#include <string_view>

#include "app/jobs/out_names.h"
#include "cli/command_table.h"

namespace norvane::cli {

// The names a walk through folders deals with, without touching the file system.

// The path of an entry of folder, folder spelled as the user gave it: "docs" + "a" is
// "docs/a", "docs/" + "a" is "docs/a", "/" + "etc" is "/etc".
std::string ChildPath(std::string_view folder, std::string_view entry);

// Whether a folder entry is a real name to descend into or take: not "", "." or "..", and
// without a slash or a NUL byte (which no file system entry has).
using jobs::IsEntryName;

// Whether the command takes a regular file of that name found below a folder, as its
// action's job takes it (jobs::TakenByWalk): encryption every file that does not end in ~nrv
// (age files included: a container may hold one), decryption every file that ends in ~nrv or
// .age and whose name without the ending is a name of its own (not empty, "." or ".."), its
// default OUT; verify and rekey every file that ends in ~nrv or .age. Which of the two
// formats a file is, its bytes tell. A command that is no file command takes none.
bool TakenByCommand(Command command, std::string_view entry) noexcept;

// What a run says of a walked file that was no longer the regular file the walk found when
// its turn came: "docs/a~nrv: no longer the regular file found in its folder; skipped".
std::string EntryChangedReport(std::string_view path);

// "12 files encrypted, 1 failed"; "1 file decrypted"; "0 files encrypted".
std::string RecursionSummary(Command command, std::size_t succeeded, std::size_t failed);

}  // namespace norvane::cli
