// The passphrase's first line, over any bytes: CR, LF, CR LF, NUL, long lines.
//
// FindFirstLineEnd: the line ends at the first CR or LF and holds neither; the break is one
// LF, one CR, or one CR LF, never a CR whose LF is left behind; it gives no answer only while
// a CR is the last byte or no break has come, and once it answers for some first bytes, no
// byte that follows changes the answer (the reader asks after every byte it reads).
//
// ReadFirstLine on a file: it returns that line and leaves the file just past its break, so
// the command reads the rest; or it refuses a line too long with the CLI's message, without
// reading far, and never a line of 4 * 32 bytes or fewer, the most a passphrase of 32
// characters can take in UTF-8. ObtainPassphrase with --passphrase-file gives that line
// through the character set, or refuses with the same message as the character set does.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/commands/charset.h"
#include "cli/arguments.h"
#include "cli/passphrase_input.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace norvane;
using cli::FindFirstLineEnd;
using cli::FirstLineEnd;

// However long a line, the reader gives up after this many bytes.
constexpr std::size_t kMaxBytesRead = 256;
const std::string kTooLong =
    "The passphrase is longer than " + std::to_string(kMaxPassphraseChars) + " characters";

bool IsBreak(char c) {
  return c == '\r' || c == '\n';
}

void CheckLineEnd(std::string_view bytes, bool atEnd, const std::optional<FirstLineEnd>& end) {
  const auto firstBreak = std::find_if(bytes.begin(), bytes.end(), IsBreak);
  if (!end) {
    FUZZ_CHECK(!atEnd);
    FUZZ_CHECK(firstBreak == bytes.end() || (*firstBreak == '\r' && firstBreak + 1 == bytes.end()));
    return;
  }
  FUZZ_CHECK(end->length == static_cast<std::size_t>(firstBreak - bytes.begin()));
  FUZZ_CHECK(end->consumed <= bytes.size());
  const std::string_view brk = bytes.substr(end->length, end->consumed - end->length);
  if (brk.empty()) {
    FUZZ_CHECK(atEnd && end->consumed == bytes.size());
  } else {
    FUZZ_CHECK(brk == "\n" || brk == "\r" || brk == "\r\n");
  }
  // CR LF is one break: an LF right after a CR is never left for the next line.
  if (brk == "\r") FUZZ_CHECK(end->consumed == bytes.size() || bytes[end->consumed] != '\n');
}

std::optional<std::string> ReadLineOf(const fuzz::MemoryFile& file, std::size_t& offset,
                                      std::string& refusal) {
  FUZZ_CHECK(::lseek(file.Fd(), 0, SEEK_SET) == 0);
  std::optional<std::string> line;
  try {
    line = std::string(cli::ReadFirstLine(file.Fd()).View());
  } catch (const Exception& error) {
    refusal = error.Message();
  }
  offset = static_cast<std::size_t>(::lseek(file.Fd(), 0, SEEK_CUR));
  return line;
}

// The passphrase as --passphrase-file gives it, or the message it is refused with.
std::string FromPassphraseFile(const std::string& name) {
  cli::Arguments arguments;
  arguments.passphraseSource = cli::PassphraseSource::File;
  arguments.passphraseFile = name;
  try {
    return "passphrase: " + std::string(cli::ObtainPassphrase(arguments, false).View());
  } catch (const Exception& error) {
    return "refused: " + error.Message();
  }
}

std::string ThroughCharset(std::string_view line) {
  try {
    return "passphrase: " + std::string(PassphraseUtf8ToBytes(line).View());
  } catch (const Exception& error) {
    return "refused: " + error.Message();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<FirstLineEnd> whole = FindFirstLineEnd(bytes, true);
  CheckLineEnd(bytes, true, whole);
  CheckLineEnd(bytes, false, FindFirstLineEnd(bytes, false));
  FUZZ_CHECK(whole);
  // What the reader sees byte by byte: an answer, once given, is the final one.
  for (std::size_t seen = 0; seen <= std::min(size, kMaxBytesRead); ++seen) {
    const std::string_view first = bytes.substr(0, seen);
    const std::optional<FirstLineEnd> early = FindFirstLineEnd(first, false);
    CheckLineEnd(first, false, early);
    if (early) {
      FUZZ_CHECK(early == whole);
      break;
    }
  }

  static fuzz::MemoryFile file;
  file.Fill(bytes);
  std::size_t offset = 0;
  std::string refusal;
  const std::optional<std::string> line = ReadLineOf(file, offset, refusal);
  if (line) {
    FUZZ_CHECK(*line == bytes.substr(0, whole->length));
    FUZZ_CHECK(offset == whole->consumed);
  } else {
    FUZZ_CHECK(refusal == kTooLong);
    FUZZ_CHECK(whole->length > 4 * kMaxPassphraseChars);
    FUZZ_CHECK(offset <= kMaxBytesRead);
  }
  const std::string passphrase = FromPassphraseFile(file.Name());
  FUZZ_CHECK(passphrase == (line ? ThroughCharset(*line) : "refused: " + kTooLong));
  return 0;
}
