#include "app/commands/text_files.h"

#include "app/commands/line_batches.h"
#include "app/commands/line_splitter.h"
#include "crypto/exception.h"
#include "platform/file.h"
#include "platform/output_file.h"

namespace norvane {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

[[noreturn]] void ThrowTooMuchText() {
  throw Exception(ErrorCode::TextExceedsMemoCapacity);
}

std::string ReadAllText(platform::FileView fd) {
  std::string text;
  for (;;) {
    const std::size_t before = text.size();
    text.resize(before + kReadChunk);
    const std::size_t got = platform::ReadFully(fd, text.data() + before, kReadChunk);
    text.resize(before + got);
    if (text.size() > kTextCapacityBytes) ThrowTooMuchText();
    if (got < kReadChunk) return text;
  }
}

}  // namespace

TextLines ReadTextLines(platform::FileView fd) {
  return SplitLines(ReadAllText(fd));
}

TextLines LoadTextFile(const std::string& fileName) {
  platform::InputFile file;
  if (!file.Open(fileName)) throw Exception(ErrorCode::CannotOpenFile, {fileName});
  // The size up front spares reading a huge file only to refuse it.
  if (file.KnownSize() > kTextCapacityBytes) ThrowTooMuchText();
  return ReadTextLines(file.Handle());
}

void SaveTextFile(const std::string& fileName, const TextLines& lines) {
  platform::OutputFile file;
  if (!file.Open(fileName)) throw Exception(ErrorCode::CannotCreateFile, {fileName});
  WriteLinesInPieces(lines, "\r\n",
                     [&file](std::string_view piece) { file.Write(piece.data(), piece.size()); });
  file.Commit();
}

}  // namespace norvane
