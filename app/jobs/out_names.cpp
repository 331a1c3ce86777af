#include "app/jobs/out_names.h"

#include <span>

#include "app/jobs/file_format.h"

namespace norvane::jobs {

namespace {

// No format's ending is the end of another's, so a name ends in at most one of them and the
// order of Formats() does not matter here.

// name without ending, when it ends so and something is left.
std::optional<std::string_view> Stem(std::string_view name, std::string_view ending) noexcept {
  if (name.size() <= ending.size() || !name.ends_with(ending)) return std::nullopt;
  return name.substr(0, name.size() - ending.size());
}

// name without the ending a decryption or migrate of it takes off; nothing for the other
// actions.
std::optional<std::string_view> StemTakenOff(Action action, std::string_view name) noexcept {
  if (action == Action::Migrate) return Stem(name, ContainerFormat().Ending());
  if (action != Action::Decrypt) return std::nullopt;
  for (const FileFormat* format : Formats()) {
    if (const auto stem = Stem(name, format->Ending())) return stem;
  }
  return std::nullopt;
}

bool NamedLikeAnyFormat(std::string_view name) noexcept {
  for (const FileFormat* format : Formats()) {
    if (name.ends_with(format->Ending())) return true;
  }
  return false;
}

}  // namespace

std::string_view EndingOf(Format format) noexcept {
  return FormatNamed(format).Ending();
}

bool IsEntryName(std::string_view entry) noexcept {
  return !entry.empty() && entry != "." && entry != ".." &&
         entry.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<std::string> DefaultOutName(Action action, const std::string& in, Format format) {
  if (action == Action::Encrypt) return in + std::string(EndingOf(format));
  const std::optional<std::string_view> stem = StemTakenOff(action, in);
  if (!stem) return std::nullopt;
  std::string out(*stem);
  if (action == Action::Migrate) out += AgeFormat().Ending();
  return out;
}

bool TakenByWalk(Action action, std::string_view entry) noexcept {
  switch (action) {
    case Action::Encrypt:
      return !entry.ends_with(ContainerFormat().Ending());
    case Action::Decrypt:
    case Action::Migrate: {
      const std::optional<std::string_view> stem = StemTakenOff(action, entry);
      return stem && IsEntryName(*stem);
    }
    case Action::Verify:
    case Action::Rekey:
      return NamedLikeAnyFormat(entry);
  }
  return false;
}

std::string ProposedOutName(Action action, const std::string& path, Format format) {
  if (action == Action::Encrypt) return path + std::string(EndingOf(format));
  const std::optional<std::string_view> stem = Stem(path, EndingOf(format));
  if (!stem || stem->ends_with('/')) return path + ".decrypted";
  return std::string(*stem);
}

}  // namespace norvane::jobs
