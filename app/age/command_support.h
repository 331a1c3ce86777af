#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/age/age_commands.h"
#include "platform/file.h"

namespace norvane::age {

// What the named age commands share.

// Small regular files take one thread; pipes and large files all that the tuning gives.
unsigned ThreadsFor(const platform::FileStatus& status, const ParallelTuning& tuning);

// The checks every named command makes before it touches a byte, and the input opened;
// an outcome when they refuse.
std::optional<FileCommandOutcome> OpenNamed(std::string_view inName, std::string_view outName,
                                            const AgeCommandOptions& options,
                                            platform::InputFile& input, std::string& outPath);

}  // namespace norvane::age
