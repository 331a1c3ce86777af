// The age reader over any bytes, binary or armored, in three parts.
//
// A decrypt job of an age file, through the front door from the bytes into memory, opens them
// or refuses them with AgeError, never anything else; what it opens comes out the same on one
// thread and on three; and what it refuses or cannot open with the passphrase gives the sink
// nothing, since no input here is longer than one batch of chunks.
//
// ReadHeader accepts only the one way of writing a header: what it reads, written again with
// HeaderWithoutMac and MacLineEnd, is to the byte what it consumed, and the rest is left for
// the payload; and no stanza has an empty argument, which would be written back the same.
//
// ArmorReader accepts only strict armor: what it decodes, armored again by ArmorWriter, is the
// input but for white space before the begin line and after the end line, a CR before any
// line's LF, and the end line's LF left out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/age/armor.h"
#include "app/age/header.h"
#include "fuzz/age_fuzz_support.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace norvane;

// The seeds are encrypted with this passphrase at work factor 2; files asking for more are
// refused before scrypt runs, so no input can take long.
constexpr char kPassphrase[] = "fuzz";
constexpr int kMaxWorkFactor = 2;

fuzz::AgeReading Open(std::string_view file, unsigned threads) {
  static const jobs::JobPassphrase passphrase = fuzz::AgePassphrase(kPassphrase);
  jobs::JobOptions options;
  options.maxWorkFactor = kMaxWorkFactor;
  options.parallel.threads = threads;
  return fuzz::ReadAge(file, passphrase, options);
}

void CheckDecryption(std::string_view file) {
  const fuzz::AgeReading one = Open(file, 1);
  const fuzz::AgeReading three = Open(file, 3);
  FUZZ_CHECK(one.outcome == three.outcome && one.released == three.released);
  if (one.outcome != fuzz::AgeOutcome::Opened) FUZZ_CHECK(one.released.empty());
}

void CheckHeader(std::string_view file) {
  fuzz::BytesSource source(file);
  age::LineReader lines(source);
  age::Header header;
  try {
    header = age::ReadHeader(lines);
  } catch (const age::AgeError&) {
    return;
  }
  std::string rest(file.size(), '\0');
  rest.resize(lines.Read(reinterpret_cast<std::uint8_t*>(rest.data()), rest.size()));
  // What written again would not show: every stanza has a type, and no argument is empty
  // or holds anything but visible ASCII.
  for (const age::Stanza& stanza : header.stanzas) {
    FUZZ_CHECK(!stanza.args.empty());
    for (const std::string& arg : stanza.args) {
      FUZZ_CHECK(!arg.empty() &&
                 std::all_of(arg.begin(), arg.end(), [](char c) { return c > ' ' && c < '\x7F'; }));
    }
  }
  const std::string written = age::HeaderWithoutMac(header.stanzas);
  FUZZ_CHECK(written == header.macInput);
  FUZZ_CHECK(written + age::MacLineEnd(header.mac) + rest == file);
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether text is canonical armor with the leeway strict readers allow (see the top).
bool MatchesLoosely(std::string_view text, std::string_view canonical) {
  // White space before the begin line, on lines of its own or on the begin line's.
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!canonical.empty()) {
    const std::size_t lf = canonical.find('\n');
    const std::string_view want = canonical.substr(0, lf);
    canonical.remove_prefix(lf + 1);
    if (!text.starts_with(want)) return false;
    text.remove_prefix(want.size());
    if (text.starts_with('\r')) text.remove_prefix(1);
    if (text.starts_with('\n')) {
      text.remove_prefix(1);
    } else if (!canonical.empty() || !text.empty()) {
      return false;  // only the end line may end the text without an LF
    }
  }
  for (const char c : text) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

void CheckArmor(std::string_view file) {
  fuzz::BytesSource source(file);
  age::ArmorReader armor(source);
  std::string decoded;
  try {
    std::uint8_t buffer[512];
    for (std::size_t got; (got = armor.Read(buffer, sizeof buffer)) != 0;) {
      decoded.append(reinterpret_cast<const char*>(buffer), got);
    }
  } catch (const age::AgeError&) {
    return;
  }
  fuzz::StringSink sink;
  age::ArmorWriter writer(sink);
  writer.Write(reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size());
  writer.Finish();
  FUZZ_CHECK(MatchesLoosely(file, sink.bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  CheckDecryption(file);
  CheckHeader(file);
  CheckArmor(file);
  return 0;
}
