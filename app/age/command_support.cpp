#include "app/age/command_support.h"

#include <cerrno>

namespace norvane::age {

unsigned ThreadsFor(const platform::FileStatus& status, const ParallelTuning& tuning) {
  const bool small = status.IsRegular() && status.size < tuning.from;
  return small ? 1 : EffectiveThreads(tuning);
}

std::optional<FileCommandOutcome> OpenNamed(std::string_view inName, std::string_view outName,
                                            const AgeCommandOptions& options,
                                            platform::InputFile& input, std::string& outPath) {
  if (inName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyInName);
  if (outName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyOutName);
  if (inName == outName) return MakeFileCommandOutcome(FileCommandResult::EqualNames);
  outPath = platform::ResolveAgainst(options.baseFolder, std::string(outName));
  errno = 0;
  if (options.walkedIn != nullptr
          ? !input.Open(*options.walkedIn)
          : !input.Open(platform::ResolveAgainst(options.baseFolder, std::string(inName)))) {
    FileCommandOutcome refused = MakeFileCommandOutcome(FileCommandResult::CannotOpenIn);
    refused.systemError = errno;
    return refused;
  }
  // Different texts can still name one file (./x, a link).
  if (platform::NamesSameFile(outPath, input.Status().identity)) {
    return MakeFileCommandOutcome(FileCommandResult::EqualNames);
  }
  return std::nullopt;
}

}  // namespace norvane::age
