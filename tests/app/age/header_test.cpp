// The header's form: every way a line, an argument or its Base64 can be wrong is refused
// before any payload is read, with a message that names it.
#include <gtest/gtest.h>

#include <string>

#include "app/age/age_errors.h"
#include "app/age/age_reader.h"
#include "app/age/base64_strict.h"
#include "app/age/header.h"
#include "tests/support/age_test_support.h"

namespace norvane::age {
namespace {

// Takes a freshly encrypted age file apart, changes one piece of its header and expects the one
// matching error. Split and Join are inverses, and the first test proves it, which the later cases
// rely on. Join never recomputes the MAC, so a changed header still carries the old one; a case
// that reports another error therefore also shows that this check comes before the MAC comparison.
// Every file is opened with the right passphrase, so a refusal is due to the change alone.
constexpr char kPassphrase[] = "correct horse";

struct Parts {
  std::string salt, factor, body, mac, payload;
};

// The age file split into the pieces the cases change.
Parts Split(const std::string& file) {
  // Works only for a header with a single scrypt recipient whose body fits on one line, as
  // test::Encrypt gives here. No find result is checked, so a damaged file must not be passed in.
  Parts parts;
  std::size_t at = file.find('\n') + 1;  // after the version line
  const std::size_t argsEnd = file.find('\n', at);
  const std::string args = file.substr(at + 3, argsEnd - at - 3);  // "scrypt SALT N"
  // "scrypt " takes 7 characters, so the search begins at the salt. With a salt of 22 characters
  // the space is at 29, the salt is substr(7, 22) and the factor starts at 30.
  const std::size_t space = args.find(' ', 7);
  parts.salt = args.substr(7, space - 7);
  parts.factor = args.substr(space + 1);
  at = argsEnd + 1;
  const std::size_t bodyEnd = file.find('\n', at);
  parts.body = file.substr(at, bodyEnd - at);
  at = bodyEnd + 1 + 4;  // "--- "
  const std::size_t macEnd = file.find('\n', at);
  parts.mac = file.substr(at, macEnd - at);
  // The payload is binary and may hold newlines itself, so everything after the MAC line is taken
  // as it is.
  parts.payload = file.substr(macEnd + 1);
  return parts;
}

// An extra stanza has to bring its own final newline, since the MAC line follows it directly.
std::string Join(const Parts& p, const std::string& version = "age-encryption.org/v1",
                 const std::string& extraStanza = "") {
  return version + "\n-> scrypt " + p.salt + " " + p.factor + "\n" + p.body + "\n" + extraStanza +
         "--- " + p.mac + "\n" + p.payload;
}

// The next character of the alphabet: a different value, and for a last character one whose
// unused bits are no longer zero.
// The same Base64 value with the lowest bit of its last byte flipped.
std::string WithLastBitFlipped(const std::string& base64) {
  // The change is made on the decoded bytes, because 43 characters carry 258 bits for 32 bytes:
  // touching the last character directly could set one of the two unused bits, and the MAC would
  // be refused for its form, never reaching the comparison. The text must decode and must not be
  // empty.
  std::vector<std::uint8_t> bytes = DecodeBase64Unpadded(base64).value();
  bytes.back() ^= 1;
  return EncodeBase64Unpadded(bytes.data(), bytes.size());
}

std::string Bumped(std::string text) {
  char& c = text.back();
  // Steps over the gaps in ASCII between the alphabet's ranges. A canonical last character of a 22
  // or 43 character text has a value divisible by 4, so it is never '9', '+' or '/' (61 to 63),
  // for which adding one would not give the next character. Example: 'A', value 0, becomes 'B',
  // value 1, which sets the lowest unused bit.
  c = c == 'z' ? '0' : c == 'Z' ? 'a' : static_cast<char>(c + 1);
  return text;
}

TEST(AgeHeader, WrittenHeaderReadsBackAndSplitsAsExpected) {
  const std::string file = test::Encrypt("payload", kPassphrase);
  const Parts parts = Split(file);
  // Without padding, 16 bytes take 22 characters and 32 bytes take 43.
  EXPECT_EQ(parts.salt.size(), 22u);
  EXPECT_EQ(parts.factor, std::to_string(test::kFastWorkFactor));
  EXPECT_EQ(parts.body.size(), 43u);
  EXPECT_EQ(parts.mac.size(), 43u);
  EXPECT_EQ(Join(parts), file);
  EXPECT_EQ(test::Decrypt(file, kPassphrase).plaintext, "payload");
}

TEST(AgeHeader, BodiesFillingWholeLinesEndWithAnEmptyLine) {
  // 48 bytes fill exactly one line of 64 columns. A body ends at its first line shorter than that,
  // so an empty line has to follow here.
  Stanza stanza{{"grease", "x"}, std::vector<std::uint8_t>(48, 0xAB)};
  const std::string text = HeaderWithoutMac({stanza});
  EXPECT_NE(text.find("-> grease x\n"), std::string::npos);
  const std::size_t bodyStart = text.find('\n', text.find("-> ")) + 1;
  // The first newline ends the full line, the second is the empty line itself.
  EXPECT_EQ(text.substr(bodyStart + 64, 2), "\n\n");
  // ReadHeader gets no key, so it can judge only the form of the MAC line, not its value; any
  // well-formed MAC completes the header.
  test::StringSource source(text + MacLineEnd({}));
  LineReader reader(source);
  const Header header = ReadHeader(reader);
  ASSERT_EQ(header.stanzas.size(), 1u);
  EXPECT_EQ(header.stanzas[0].body, stanza.body);
  // The MAC covers the header's exact bytes, so the reader must hand back the text as it was read.
  EXPECT_EQ(header.macInput, text);
}

TEST(AgeHeader, MalformedHeadersAreRefusedWithTheirReason) {
  const Parts good = Split(test::Encrypt("payload", kPassphrase));
  // Each case changes its own copy of good, so no change carries over into another case.
  auto with = [&](auto change) {
    Parts p = good;
    change(p);
    return Join(p);
  };
  const std::string damaged = "Damaged age file: ";
  // The lengths are picked so that only the intended check can fail. A salt cut to 20 characters
  // is still valid Base64, for 15 bytes; a body of 43 + 3 characters decodes to 34 bytes, while 43
  // + 22 gives 65 columns, one too many. The overflowing factor is 2^64 + 2, which would pass for
  // 2 if it wrapped. Cutting at 40 leaves 8 characters of the salt: 22 for the version line, 10
  // for "-> scrypt ". The replacement at 22 starts right after the version line.
  const struct {
    const char* what;
    std::string file;
    std::string error;
  } kCases[] = {
      {"empty file", "", "Not an age file"},
      {"other format", "-----BEGIN PGP MESSAGE-----\n",
       "Damaged age armor: the begin line reads '-----BEGIN PGP MESSAGE-----', not "
       "'-----BEGIN AGE ENCRYPTED FILE-----'"},
      {"future version", Join(good, "age-encryption.org/v2"), "Unsupported age file version"},
      {"CRLF version line", Join(good, "age-encryption.org/v1\r"), "Unsupported age file version"},
      {"salt not canonical", with([&](Parts& p) { p.salt = Bumped(p.salt); }),
       damaged + "the passphrase recipient's salt is malformed"},
      {"salt short", with([&](Parts& p) { p.salt.resize(20); }),
       damaged + "the passphrase recipient's salt is malformed"},
      {"salt long", with([&](Parts& p) { p.salt += "AAAAAA"; }),
       damaged + "the passphrase recipient's salt is malformed"},
      {"salt padded", with([&](Parts& p) { p.salt += "=="; }),
       damaged + "the passphrase recipient's salt is malformed"},
      {"factor leading zero", with([](Parts& p) { p.factor = "02"; }),
       damaged + "the passphrase recipient's work factor is malformed"},
      {"factor plus", with([](Parts& p) { p.factor = "+2"; }),
       damaged + "the passphrase recipient's work factor is malformed"},
      {"factor hex", with([](Parts& p) { p.factor = "0x2"; }),
       damaged + "the passphrase recipient's work factor is malformed"},
      {"factor zero", with([](Parts& p) { p.factor = "0"; }),
       damaged + "the passphrase recipient's work factor is malformed"},
      {"factor negative", with([](Parts& p) { p.factor = "-2"; }),
       damaged + "the passphrase recipient's work factor is malformed"},
      {"factor trailing garbage", with([](Parts& p) { p.factor = "2x"; }),
       damaged + "the passphrase recipient's work factor is malformed"},
      {"factor missing", with([&](Parts& p) { p.factor = ""; }),
       damaged + "a recipient line has an empty or invalid argument"},
      {"factor overflow", with([](Parts& p) { p.factor = "18446744073709551618"; }),
       "The age file asks for scrypt work factor 18446744073709551618, more than the allowed "
       "maximum of 22; a higher maximum work factor opens it"},
      {"extra argument", with([](Parts& p) { p.factor += " 2"; }),
       damaged + "the passphrase recipient is malformed"},
      {"body not canonical", with([&](Parts& p) { p.body = Bumped(p.body); }),
       damaged + "a recipient body is not canonical Base64"},
      {"body long", with([&](Parts& p) { p.body += "AAA"; }),
       damaged + "the passphrase recipient's body has the wrong length"},
      {"body line too long", with([&](Parts& p) { p.body += std::string(22, 'A'); }),
       damaged + "a recipient body line is too long"},
      {"second stanza", Join(good, "age-encryption.org/v1", "-> X25519 abc\n\n"),
       damaged + "a passphrase recipient must be the only one"},
      {"stray line", Join(good, "age-encryption.org/v1", "hello\n"),
       damaged + "a header line is neither a recipient nor the MAC"},
      {"no stanza", "age-encryption.org/v1\n--- " + good.mac + "\n" + good.payload,
       damaged + "the header has no recipient"},
      {"MAC missing", with([](Parts& p) { p.mac = ""; }),
       damaged + "the header MAC line is malformed"},
      {"MAC extra space", with([](Parts& p) { p.mac = " " + p.mac; }),
       damaged + "the header MAC line is malformed"},
      {"MAC truncated", with([](Parts& p) { p.mac.pop_back(); }),
       damaged + "the header MAC line is malformed"},
      {"MAC not canonical", with([&](Parts& p) { p.mac = Bumped(p.mac); }),
       damaged + "the header MAC line is malformed"},
      {"cut inside the header", Join(good).substr(0, 40),
       damaged + "the header ends before its MAC"},
      {"uppercase type", with([](Parts&) {}).replace(22, 9, "-> Scrypt"),
       "The age file is not encrypted with a passphrase"},
      {"MAC of other bytes", with([&](Parts& p) { p.mac[0] = p.mac[0] == 'A' ? 'B' : 'A'; }),
       "Damaged or altered age file: the header does not match its MAC"},
      // All 32 bytes are compared, the last one too.
      {"MAC's last bit flipped", with([&](Parts& p) { p.mac = WithLastBitFlipped(p.mac); }),
       "Damaged or altered age file: the header does not match its MAC"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(test::DecryptError(c.file, kPassphrase), c.error) << c.what;
  }
}

// The work factor is part of what scrypt derives: a file that names another one does not
// open, like a wrong passphrase.
TEST(AgeHeader, ChangedWorkFactorReadsAsWrongPassphrase) {
  Parts parts = Split(test::Encrypt("payload", kPassphrase));
  // The MAC no longer fits this header either. The result is still a wrong passphrase and no MAC
  // error, because the recipient's body must open before there is a key to check the MAC with.
  parts.factor = std::to_string(test::kFastWorkFactor + 1);
  EXPECT_EQ(test::Decrypt(Join(parts), kPassphrase).result, ReadResult::IncorrectPassphrase);
}

}  // namespace
}  // namespace norvane::age
