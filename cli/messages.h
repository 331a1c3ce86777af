#pragma once

#include <exception>
#include <string>

#include "app/commands/file_commands.h"

namespace norvane::cli {

// How messages name the standard streams.
inline constexpr const char* kStandardInputLabel = "standard input";
inline constexpr const char* kStandardOutputLabel = "standard output";

// The system's text for an errno value ("No such file or directory").
std::string SystemReason(int errorNumber);

// Why path cannot be opened (for writing, when forWriting), found by looking at it afresh:
// for failures that did not keep their errno. "Is a directory", "No such file or directory".
std::string ProbeOpenFailure(const std::string& path, bool forWriting);

// The text for a file that is too short to hold a container's check block.
inline constexpr const char* kShorterThanCheckBlock =
    "not a container (shorter than its 32-byte check block)";

// What a failed file command says, naming the file concerned: "nosuch.bin: No such file or
// directory", "out/: Is a directory", "data~nrv: Incorrect passphrase". in and out are the
// names as the user gave them (or the labels of the standard streams).
std::string DescribeOutcome(const FileCommandOutcome& outcome, const std::string& in,
                            const std::string& out);
std::string DescribeError(const std::exception& error, const std::string& in,
                          const std::string& out);

// The refusal of a folder given as IN: "fold: Is a directory", with the way to take it whole
// ("(use -r for folders)") for a command that has one.
std::string FolderInRefusal(const std::string& in, bool recursiveOffered);

// The refusal to replace an existing OUT without --force.
inline std::string ExistsMessage(const std::string& out) {
  return "'" + out + "' exists; use --force to replace it";
}

// The exit status of a command stopped by an interruption: 128 + the signal, as shells report
// it; 1 when no signal was caught.
int CancelledStatus() noexcept;

}  // namespace norvane::cli
