#include "app/age/command_support.h"

#include <cerrno>

namespace norvane::age {

unsigned ThreadsFor(const struct stat& status, const ParallelTuning& tuning) {
  const bool small =
      S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) < tuning.from;
  return small ? 1 : EffectiveThreads(tuning);
}

std::optional<FileCommandOutcome> OpenNamed(std::string_view inName, std::string_view outName,
                                            const AgeCommandOptions& options, InputFile& input,
                                            std::string& outPath) {
  if (inName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyInName);
  if (outName.empty()) return MakeFileCommandOutcome(FileCommandResult::EmptyOutName);
  if (inName == outName) return MakeFileCommandOutcome(FileCommandResult::EqualNames);
  outPath = ResolveAgainst(options.baseFolder, std::string(outName));
  errno = 0;
  if (options.walkedIn != nullptr
          ? !input.Open(*options.walkedIn)
          : !input.Open(ResolveAgainst(options.baseFolder, std::string(inName)))) {
    FileCommandOutcome refused = MakeFileCommandOutcome(FileCommandResult::CannotOpenIn);
    refused.systemError = errno;
    return refused;
  }
  // Different texts can still name one file (./x, a link).
  if (NamesSameFile(outPath, input.Status())) {
    return MakeFileCommandOutcome(FileCommandResult::EqualNames);
  }
  return std::nullopt;
}

}  // namespace norvane::age
