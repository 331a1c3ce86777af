// EncryptTextStream and DecryptTextStream against the window's EncryptLines and DecryptLines
// over the same lines: the bytes must be theirs at every batch boundary and piece of a line.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/commands/display_text.h"
#include "app/commands/line_splitter.h"
#include "app/commands/text_streams.h"
#include "crypto/exception.h"
#include "platform/file.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/expect_error.h"

namespace norvane::test {
namespace {

constexpr std::size_t kBatch = kTextBatchBytes;

std::string Joined(const TextLines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Printable text in lines of the given lengths, each ended by the given break.
std::string PrintableLines(const std::vector<std::size_t>& lengths, std::string_view brk,
                           std::uint32_t seed) {
  std::string text;
  for (const std::size_t length : lengths) {
    std::string line = RandomBytes(length, seed++);
    for (auto& c : line) c = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
    text += line;
    text += brk;
  }
  return text;
}

class TextStreams : public PerCipher {
 protected:
  using Stream = void (*)(platform::FileView, platform::FileView, std::string_view,
                          TNrv_blockcipher&, const TextStreamOptions&);

  // Runs the stream from a file holding input; gives what it wrote, and its error if any.
  std::string Run(Stream stream, const std::string& input, const TextStreamOptions& options,
                  std::string* error = nullptr) {
    WriteFile(folder_ / "in", input);
    platform::File in(::open((folder_ / "in").c_str(), O_RDONLY));
    platform::File out(::open((folder_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    try {
      stream(in, out, "pass", Cipher(), options);
    } catch (const Exception& e) {
      if (!error) throw;
      *error = e.what();
    }
    EXPECT_TRUE(IsWiped(Cipher()));
    return ReadFile(folder_ / "out");
  }
  static TextStreamOptions Raw(ParallelTuning parallel = kTextParallelTuning) {
    return {.displayText = false, .parallel = parallel};
  }
  TextLines EncryptedLines(const TextLines& lines) {
    TextLines out;
    EncryptLines(lines, "pass", Cipher(), out);
    return out;
  }
};

TEST_P(TextStreams, BytesEqualTheLineCommandsAcrossBatchesAndLongLines) {
  struct Case {
    const char* what;
    std::string text;
  };
  std::string crAtBoundary = PrintableLines({kBatch - 1}, "\r\n", 1) + "after\r\n";
  std::string groupAtBoundary = PrintableLines({kBatch / 3 - 5, 40000}, "\n", 2);
  const std::vector<Case> cases = {
      {"empty", ""},
      {"breaks of every kind", "one\r\ntwo\nthree\rfour\n\r\r\nlast without a break"},
      {"binary bytes", std::string("\0\x7F\x80\xFF\t x", 7) + "\n" + RandomBytes(300, 3)},
      {"CR LF cut by the batch", crAtBoundary},
      {"many short lines", PrintableLines(std::vector<std::size_t>(70000, 15), "\n", 4)},
      {"a line over two batches", PrintableLines({2 * kBatch + 17, 5}, "\r\n", 5)},
      {"lines around the boundary", groupAtBoundary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TextLines lines = SplitLines(c.text);
    const TextLines cipherText = EncryptedLines(lines);
    const std::string sealed = Run(EncryptTextStream, c.text, Raw());
    ASSERT_TRUE(sealed == Joined(cipherText));
    EXPECT_TRUE(Run(DecryptTextStream, sealed, Raw()) == Joined(lines));
    // Threads over small ranges, and lines whose ciphertext a batch cuts inside a group.
    const ParallelTuning threaded{.from = 0, .threads = 4, .rangeBytes = 4096};
    EXPECT_TRUE(Run(DecryptTextStream, sealed, Raw(threaded)) == Joined(lines));
    const std::string shifted = "abcd" + sealed + "\r\n" + sealed;
    EXPECT_TRUE(Run(DecryptTextStream, shifted, Raw(threaded)) ==
                Run(DecryptTextStream, shifted, Raw()));
  }
}

TEST_P(TextStreams, DisplayTextGoesThroughTheCharacterSetInEveryPiece) {
  // Multi-byte characters on both sides of the batch boundary, and a control picture.
  std::string text = PrintableLines({kBatch - 1}, "", 6);
  text.back() = '\xC3';  // e-acute, cut by the batch
  text += "\xA9 \xE2\x82\xAC \xE2\x90\x80 tab\t\n";
  text += "caf\xC3\xA9\n";
  const TextLines shown = SplitLines(text);
  const TextLines bytes = DisplayUtf8LinesToBytes(shown);
  const std::string sealed = Run(EncryptTextStream, text, {});
  EXPECT_TRUE(sealed == Joined(EncryptedLines(bytes)));
  EXPECT_TRUE(Run(DecryptTextStream, sealed, {}) == Joined(shown));
}

TEST_P(TextStreams, FailuresKeepWhatCameBefore) {
  // A refused character: nothing of its batch is written, the batches before it are.
  std::string error;
  EXPECT_EQ(Run(EncryptTextStream, "fine\nnot \xE4\xB8\xAD fine\n", {}, &error), "");
  EXPECT_EQ(error,
            "Line 2: the character \"\xE4\xB8\xAD\" (U+4E2D) is not in the Windows-1252 "
            "character set");
  const std::string first = PrintableLines({100, kBatch - 102}, "\n", 7);  // one whole batch
  const std::string written = Run(EncryptTextStream, first + "\xFF\n", {}, &error);
  EXPECT_EQ(error, "Line 3 is not valid UTF-8 text");
  EXPECT_TRUE(written == Joined(EncryptedLines(SplitLines(first))));

  // A malformed line: every line before it is written, wherever the batch ends.
  const TextLines lines = SplitLines(PrintableLines({30, 0, 5000, kBatch / 2}, "\n", 8));
  const TextLines cipherText = EncryptedLines(lines);
  for (const ParallelTuning tuning :
       {kTextParallelTuning, ParallelTuning{.from = 0, .threads = 3, .rangeBytes = 1024}}) {
    error.clear();
    EXPECT_TRUE(Run(DecryptTextStream, Joined(cipherText) + "abcde\nxyz=\n", Raw(tuning), &error) ==
                Joined(lines));
    EXPECT_EQ(error, "Base64: Incorrect string format");
  }
}

NORVANE_FOR_EVERY_CIPHER(TextStreams);

TEST(LineReader, GivesTheLinesOfSplitLinesInPiecesOfAnyBuffer) {
  const std::vector<std::string> texts = {
      "",
      "a",
      "\n",
      "\r\n\r\n",
      "a\nb\rc\r\nd",
      "a\n\rb",
      "a\r\r\nb",
      "ab\r\ncd\r",
      "\r\n\r\n\r",
      std::string("x\0y\n", 4),
      RandomBytes(3000, 9),
  };
  TempFolder folder;
  for (const std::string& text : texts) {
    WriteFile(folder / "t", text);
    for (const std::size_t buffer : {1, 2, 3, 7, 64, 5000}) {
      SCOPED_TRACE(testing::PrintToString(text.substr(0, 20)) + " buffer " +
                   std::to_string(buffer));
      platform::File fd(::open((folder / "t").c_str(), O_RDONLY));
      LineReader reader(fd, buffer);
      TextLines lines;
      bool lineOpen = false;
      while (reader.Fill()) {
        for (LineReader::Piece piece; reader.Next(piece);) {
          if (!lineOpen) lines.emplace_back();
          lines.back() += piece.bytes;
          lineOpen = !piece.endsLine;
        }
      }
      EXPECT_FALSE(lineOpen);
      EXPECT_EQ(lines, SplitLines(text));
    }
  }
}

}  // namespace
}  // namespace norvane::test
