// The names of a walk through folders, over any folder and entry bytes.
//
// IsEntryName takes exactly the names std::filesystem sees as one file name of their own,
// other than "." and "..", with no NUL; ChildPath puts such a name below the folder as
// std::filesystem's operator/ does, keeping the folder as the user spelled it, so a walk
// never climbs out or goes round. Encryption and decryption never both take a name but an
// age file's NAME.age (which encryption puts in a container), and decryption takes back
// every name encryption makes; what decryption takes has a default OUT beside it in the same
// folder, never the folder itself or the one above it. RecursionSummary reads back as the
// counts it was given.
//
// The input: a byte that splits the rest into the folder and the entry, then two counts.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/tree_names.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace norvane::cli;
namespace fs = std::filesystem;

bool SeenAsOneName(const std::string& entry) {
  return !entry.empty() && entry != "." && entry != ".." && entry.find('\0') == std::string::npos &&
         fs::path(entry).filename() == entry;
}

void CheckChild(const std::string& folder, const std::string& entry) {
  const std::string child = ChildPath(folder, entry);
  FUZZ_CHECK(child == (fs::path(folder) / entry).string());
  FUZZ_CHECK(child.starts_with(folder) && child.ends_with(entry));
  FUZZ_CHECK(fs::path(child).filename() == entry);
  // Nothing between the folder and the entry but the one separator a join needs.
  const std::size_t between = child.size() - folder.size() - entry.size();
  FUZZ_CHECK(between == (folder.empty() || folder.ends_with('/') ? 0 : 1));
}

void CheckTaken(const std::string& folder, const std::string& entry) {
  const bool encrypts = TakenByCommand(Command::EncryptFile, entry);
  const bool decrypts = TakenByCommand(Command::DecryptFile, entry);
  const std::string_view suffix = "~nrv";
  const std::string_view ageSuffix = ".age";
  FUZZ_CHECK(!(encrypts && decrypts) || entry.ends_with(ageSuffix));
  FUZZ_CHECK(
      encrypts || decrypts ||
      (entry.ends_with(suffix) && !IsEntryName(entry.substr(0, entry.size() - suffix.size()))));
  FUZZ_CHECK(!TakenByCommand(Command::EncryptText, entry));
  const std::string child = ChildPath(folder, entry);
  if (encrypts) {
    const auto made = DefaultOutName(Command::EncryptFile, child);
    FUZZ_CHECK(made && *made == ChildPath(folder, entry + "~nrv"));
    FUZZ_CHECK(TakenByCommand(Command::DecryptFile, entry + "~nrv"));
    FUZZ_CHECK(DefaultOutName(Command::DecryptFile, *made) == child);
  }
  if (decrypts) {
    const auto out = DefaultOutName(Command::DecryptFile, child);
    FUZZ_CHECK(out && out->starts_with(folder));
    const std::size_t ending = entry.ends_with(suffix) ? suffix.size() : ageSuffix.size();
    FUZZ_CHECK(entry.ends_with(suffix) || entry.ends_with(ageSuffix));
    const std::string stem = entry.substr(0, entry.size() - ending);
    FUZZ_CHECK(*out == ChildPath(folder, stem));
    // Never the folder itself or the one above it.
    FUZZ_CHECK(IsEntryName(stem));
  }
}

void CheckSummary(Command command, std::size_t succeeded, std::size_t failed) {
  const std::string text = RecursionSummary(command, succeeded, failed);
  unsigned long long done = 0, lost = 0;
  char noun[8] = {}, verb[16] = {};
  int used = 0;
  const int got = std::sscanf(text.c_str(), "%llu %7s %15[a-z]%n", &done, noun, verb, &used);
  FUZZ_CHECK(got == 3 && done == succeeded);
  FUZZ_CHECK(std::string_view(noun) == (succeeded == 1 ? "file" : "files"));
  FUZZ_CHECK(std::string_view(verb) ==
             (command == Command::EncryptFile ? "encrypted" : "decrypted"));
  const std::string rest = text.substr(static_cast<std::size_t>(used));
  if (failed == 0) {
    FUZZ_CHECK(rest.empty());
  } else {
    int tail = 0;
    FUZZ_CHECK(std::sscanf(rest.c_str(), ", %llu failed%n", &lost, &tail) == 1);
    FUZZ_CHECK(lost == failed && static_cast<std::size_t>(tail) == rest.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto succeeded = provider.ConsumeIntegral<std::uint16_t>();
  const auto failed = provider.ConsumeIntegral<std::uint8_t>();
  const auto split = provider.ConsumeIntegral<std::uint8_t>();
  const std::string rest = provider.ConsumeRemainingBytesAsString();
  const std::string folder = rest.substr(0, std::min<std::size_t>(split, rest.size()));
  const std::string entry = rest.substr(folder.size());

  FUZZ_CHECK(IsEntryName(entry) == SeenAsOneName(entry));
  if (IsEntryName(entry)) {
    CheckChild(folder, entry);
    CheckTaken(folder, entry);
  }
  CheckSummary((split & 1) != 0 ? Command::EncryptFile : Command::DecryptFile, succeeded, failed);
  return 0;
}
