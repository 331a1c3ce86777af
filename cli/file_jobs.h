#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "platform/file.h"

namespace norvane::cli {

// What the commands on many files share: the threads, the progress total, folders walked,
// files named twice, and one exit status for the run.

// Threads at work: --threads, or one per core.
unsigned ThreadCount(const Arguments& arguments);

// Runs work on atOnce threads, this one among them, and returns once all have ended. Each
// thread takes its files from a counter the work shares.
void RunOnThreads(unsigned atOnce, const std::function<void()>& work);

// The sum of the regular files' sizes, or 0 (unknown) when one of them is something else.
std::uint64_t ExpectedTotal(const std::vector<std::string>& paths);

// What tells two names of one file apart from two files: the device and inode of an existing
// file, or for a name not yet made, its folder's device and inode with its last part.
using FileIdentity = std::variant<platform::FileIdentity, std::string>;
FileIdentity IdentityOf(const std::string& path);

// False, with "'IN' is given twice" reported, when two names stand for one file.
bool AllDistinct(const std::vector<std::string>& paths);

// 0 when every file succeeded; 3 when every failure was an incorrect passphrase; an
// interruption's own status once one came; 1 otherwise.
int CombinedStatus(const std::vector<int>& statuses);

// -r: every folder among the INs stands for the files below it that the command takes; the
// files then go to run as several INs do (its statuses, or nothing after a usage error it
// reported), and a summary line closes the run. While run runs, WalkedEntry tells the
// files found from those named.
using RunFiles = std::function<std::optional<std::vector<int>>(const Arguments& expanded)>;
int RunRecursively(const Arguments& arguments, const RunFiles& run);

// The entry the walk of this run found under path (see WalkFolder), to open it by; null
// for a path the user named. Safe to call from the threads of the run.
const platform::FolderEntry* WalkedEntry(const std::string& path) noexcept;

// Opens an IN: a walked one through its entry (refused with errno kEntryChanged when it is
// no longer the regular file the walk saw), any other by its name.
bool OpenIn(platform::InputFile& file, const std::string& path);

}  // namespace norvane::cli
