// The ASCII armor: what age writes, what a strict reader accepts, and what it refuses.
#include "app/age/armor.h"

#include <gtest/gtest.h>

#include <string>

#include "app/age/age_reader.h"
#include "tests/support/age_test_support.h"

namespace norvane::age {
namespace {

// Checks the armor in both directions, entirely in memory. Two helpers turn bytes into armored
// text, and text back into bytes or an error message, so that a table of inputs can be compared as
// plain strings. The writer is held to exact line widths and padding, the reader to a strict inner
// form with leeway only around it, and StartsLikeAge to a looser rule that still claims damaged
// armor. The tests share no state.
std::string Armored(const std::string& binary) {
  test::StringSink sink;
  ArmorWriter writer(sink);
  writer.Write(reinterpret_cast<const std::uint8_t*>(binary.data()), binary.size());
  // Has to come after the last Write and before sink.bytes is read: only here does the writer
  // learn that no more data follows, so that it can pad a short last line and close the armor.
  writer.Finish();
  return sink.bytes;
}

// What an ArmorReader gives for text, or the message it fails with.
std::string Unarmored(const std::string& text) {
  test::StringSource source(text);
  ArmorReader reader(source);
  // A single Read call has to deliver the whole result, so a text for this helper must decode to
  // at most 65536 bytes.
  std::string out(1 << 16, '\0');
  // The reader is built before the try, so a refusal becomes text only when Read raises it; an
  // exception from the constructor would leave the helper.
  try {
    out.resize(reader.Read(reinterpret_cast<std::uint8_t*>(out.data()), out.size()));
  } catch (const Exception& error) {
    return std::string("error: ") + error.what();
  }
  return out;
}

TEST(AgeArmor, WritesStrictPemLines) {
  EXPECT_EQ(Armored("foobar"),
            "-----BEGIN AGE ENCRYPTED FILE-----\nZm9vYmFy\n-----END AGE ENCRYPTED FILE-----\n");
  const std::string text = Armored(std::string(100, 'a'));
  // 100 bytes: two lines of 64 columns (48 bytes each) and one of 4 bytes, padded.
  std::string lineOfA;
  for (int i = 0; i < 16; ++i) lineOfA += "YWFh";
  // The begin line has 34 characters and its newline makes 35, so the data starts at offset 35.
  EXPECT_EQ(text.substr(35, 65), lineOfA + "\n");
  const std::size_t second = text.find('\n', 35) + 1;
  // This distance counts the newline, hence 65; the next line is measured up to its newline, hence
  // 64.
  EXPECT_EQ(second - 35, 65u);
  EXPECT_EQ(text.find('\n', second) - second, 64u);
  // The 4 bytes left after 2 * 48 encode as "YWFh" for three of them and "YQ==" for the single
  // one.
  EXPECT_EQ(text.substr(text.find('\n', second) + 1),
            "YWFhYQ==\n-----END AGE ENCRYPTED FILE-----\n");
  EXPECT_EQ(Unarmored(text), std::string(100, 'a'));
}

TEST(AgeArmor, ReaderAcceptsOnlyTheStrictFormAndOuterWhiteSpace) {
  const std::string begin = "-----BEGIN AGE ENCRYPTED FILE-----";
  const std::string end = "-----END AGE ENCRYPTED FILE-----";
  const std::string full(64, 'Q');  // 48 bytes of 0x41 0x04 0x10 repeating
  const std::string fullBytes = Unarmored(begin + "\n" + full + "\n" + end + "\n");
  ASSERT_EQ(fullBytes.size(), 48u);
  // Some cases isolate one rule. "padding inside" keeps the line at 64 columns, so only the Base64
  // check can refuse it. In "not canonical", 'h' is 33, binary 100001, whose low four bits belong
  // to no byte and must be zero; 'g', 32, would be right.
  const struct {
    const char* what;
    std::string text;
    std::string result;
  } kCases[] = {
      {"plain", begin + "\nZm9v\n" + end + "\n", "foo"},
      {"CRLF", begin + "\r\nZm9v\r\n" + end + "\r\n", "foo"},
      {"no final newline", begin + "\nZm9v\n" + end, "foo"},
      {"white space around", " \n\t\n" + begin + "\nZm9v\n" + end + "\n \n\n", "foo"},
      {"full last line", begin + "\n" + full + "\n" + end + "\n", fullBytes},
      {"two lines", begin + "\n" + full + "\nZm9v\n" + end + "\n", fullBytes + "foo"},
      {"garbage before", "x\n" + begin + "\nZm9v\n" + end + "\n",
       "error: Damaged age armor: text before the begin line"},
      {"garbage on the begin line", "x" + begin + "\nZm9v\n" + end + "\n",
       "error: Damaged age armor: text before the begin line"},
      {"blank lines beyond the first bytes", std::string(300, '\n') + begin + "\nZm9v\n" + end,
       "foo"},
      {"spaces inside the begin line", "----- BEGIN AGE ENCRYPTED FILE -----\nZm9v\n" + end,
       "error: Damaged age armor: the begin line reads '----- BEGIN AGE ENCRYPTED FILE -----', "
       "not '-----BEGIN AGE ENCRYPTED FILE-----'"},
      {"begin line alone", begin, "error: Damaged age armor: nothing after the begin line"},
      {"garbage after", begin + "\nZm9v\n" + end + "\nx\n",
       "error: Damaged age armor: text after the end line"},
      {"lowercase label", "-----BEGIN age encrypted file-----\nZm9v\n" + end + "\n",
       "error: Damaged age armor: the begin line reads '-----BEGIN age encrypted file-----', "
       "not '-----BEGIN AGE ENCRYPTED FILE-----'"},
      {"header line", begin + "\nComment: hi\n\nZm9v\n" + end + "\n",
       "error: Damaged age armor: the Base64 is not canonical"},
      {"empty line", begin + "\n\nZm9v\n" + end + "\n",
       "error: Damaged age armor: a line of the wrong length"},
      {"short line first", begin + "\nZm9v\n" + full + "\n" + end + "\n",
       "error: Damaged age armor: a short line before the end"},
      {"padding inside", begin + "\nZg==" + full.substr(4) + "\nZm9v\n" + end + "\n",
       "error: Damaged age armor: the Base64 is not canonical"},
      {"long line", begin + "\n" + full + "QQQQ\n" + end + "\n",
       "error: Damaged age armor: a line is longer than 64 columns"},
      {"no padding", begin + "\nZg\n" + end + "\n",
       "error: Damaged age armor: the Base64 is not canonical"},
      {"not canonical", begin + "\nZh==\n" + end + "\n",
       "error: Damaged age armor: the Base64 is not canonical"},
      {"space at line end", begin + "\nZm9v \n" + end + "\n",
       "error: Damaged age armor: the Base64 is not canonical"},
      {"no end line", begin + "\nZm9v\n", "error: Damaged age armor: no end line"},
      {"nothing inside", begin + "\n" + end + "\n",
       "error: Damaged age armor: no data between the begin and end lines"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Unarmored(c.text), c.result) << c.what;
}

TEST(AgeArmor, StartsLikeAgeKnowsBothForms) {
  auto looks = [](std::string_view text) {
    return StartsLikeAge({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  };
  EXPECT_TRUE(looks("age-encryption.org/v1\n-> scrypt"));
  EXPECT_TRUE(looks("\n  -----BEGIN AGE ENCRYPTED FILE-----\nYWdl"));
  EXPECT_FALSE(looks(""));
  EXPECT_FALSE(looks("age-encryption"));
  // A damaged armor is still an age file, to be refused as one: any begin line, text before
  // it, white space beyond a container's check block.
  EXPECT_TRUE(looks("-----BEGIN PGP MESSAGE-----"));
  // Detection is looser than reading: spaces and lower case pass here, though the reader refuses
  // both.
  EXPECT_TRUE(looks("----- begin age encrypted file -----"));
  EXPECT_TRUE(looks("garbage\n-----BEGIN AGE ENCRYPTED FILE-----\n"));
  EXPECT_TRUE(looks(std::string(33, '\n')));
  // The boundary is exact: 32 bytes of white space could still be a container's check block, the
  // 33rd rules that out.
  EXPECT_FALSE(looks(std::string(32, '\n')));
  EXPECT_FALSE(looks("-----"));
  EXPECT_FALSE(looks("---- BEGIN"));
  EXPECT_FALSE(looks(std::string(32, '\xA7')));
}

}  // namespace
}  // namespace norvane::age
