// The text-file loader over any file content: the lines are the pieces between breaks, none
// holds a break, and saving them and loading them again gives the same lines.
#include <cstdint>
#include <string>

#include "app/commands/line_splitter.h"
#include "app/commands/text_files.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane;
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::string path = fuzz::ScratchFolder() + "/text";
  test::WriteFile(path, content);
  const TextLines lines = LoadTextFile(path);
  FUZZ_CHECK(lines == SplitLines(content));

  // Put back together with the breaks the file had, the lines are the file (but for a last
  // break, which ends a line rather than starting one).
  std::size_t bytes = 0;
  for (const auto& line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    bytes += line.size();
  }
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (content[i] == '\n' || (content[i] == '\r' && (i + 1 == size || content[i + 1] != '\n'))) {
      ++breaks;
    }
  }
  std::size_t breakBytes = 0;
  for (char c : content) breakBytes += c == '\r' || c == '\n';
  FUZZ_CHECK(bytes + breakBytes == size);
  FUZZ_CHECK(lines.size() ==
             breaks + (size > 0 && content.back() != '\n' && content.back() != '\r'));

  SaveTextFile(path, lines);
  std::string expected;
  for (const auto& line : lines) expected += line + "\r\n";
  FUZZ_CHECK(test::ReadFile(path) == expected);
  FUZZ_CHECK(LoadTextFile(path) == lines);
  return 0;
}
