#include "app/age/armor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "app/age/age_errors.h"
#include "app/age/base64_strict.h"

namespace norvane::age {

namespace {

constexpr std::size_t kColumns = 64;
// White space before the armor or after it may come in long lines; they are still bounded.
constexpr std::size_t kMaxOutsideLine = std::size_t{64} << 10;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

// A CRLF line end leaves its CR in the line that LineReader gives.
std::string_view WithoutCr(const std::string& line) {
  std::string_view text(line);
  if (text.ends_with('\r')) text.remove_suffix(1);
  return text;
}

// A container's check block is 32 bytes that look random; white space alone for longer than
// that is the start of an armor.
constexpr std::size_t kBlankBeforeArmor = 32;

// "-----", then perhaps blanks, then "BEGIN" in any case: a begin line, perhaps a damaged one.
bool IsBeginLike(std::string_view text) {
  if (!text.starts_with("-----")) return false;
  text.remove_prefix(5);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  constexpr std::string_view kBegin = "begin";
  if (text.size() < kBegin.size()) return false;
  for (std::size_t i = 0; i < kBegin.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != kBegin[i]) return false;
  }
  return true;
}

// A line as a message quotes it: printable ASCII, and not too long.
std::string Quoted(std::string_view line) {
  constexpr std::size_t kShown = 48;
  std::string shown;
  for (const char c : line.substr(0, kShown)) {
    shown += (c >= ' ' && c <= '~') ? c : '?';
  }
  if (line.size() > kShown) shown += "...";
  return "'" + shown + "'";
}

}  // namespace

bool StartsLikeArmor(std::span<const std::uint8_t> bytes) noexcept {
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string_view text = TrimLeft(all);
  if (text.empty()) return all.size() > kBlankBeforeArmor;
  if (IsBeginLike(text)) return true;
  for (std::size_t at = text.find("-----"); at != std::string_view::npos;
       at = text.find("-----", at + 1)) {
    if (IsBeginLike(text.substr(at))) return true;
  }
  return false;
}

ArmorWriter::ArmorWriter(ByteSink& out) : out_(out) {
  const std::string line = std::string(kArmorBegin) + "\n";
  out_.Write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

void ArmorWriter::Write(const std::uint8_t* data, std::size_t size) {
  while (size != 0) {
    const std::size_t take = std::min(size, kLineBytes - held_);
    std::memcpy(pending_.data() + held_, data, take);
    held_ += take;
    data += take;
    size -= take;
    if (held_ == kLineBytes) {
      const std::string line = EncodeBase64Padded(pending_.data(), held_) + "\n";
      out_.Write(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
      held_ = 0;
    }
  }
}

void ArmorWriter::Finish() {
  std::string tail;
  if (held_ != 0) tail = EncodeBase64Padded(pending_.data(), held_) + "\n";
  tail += std::string(kArmorEnd) + "\n";
  out_.Write(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size());
  held_ = 0;
}

void ArmorReader::ReadBegin() {
  for (;;) {
    const auto got = lines_.ReadLine(line_, kMaxOutsideLine);
    if (got == LineReader::Line::End) throw AgeError(ErrorCode::ArmorNoBeginLine);
    if (got == LineReader::Line::TooLong) throw AgeError(ErrorCode::ArmorTextBeforeBeginLine);
    const std::string text(WithoutCr(std::string(TrimLeft(line_))));
    if (text.empty()) continue;
    if (text == kArmorBegin) {
      if (got != LineReader::Line::Complete) throw AgeError(ErrorCode::ArmorNothingAfterBeginLine);
      return;
    }
    if (!IsBeginLike(text)) throw AgeError(ErrorCode::ArmorTextBeforeBeginLine);
    throw AgeError(ErrorCode::ArmorWrongBeginLine, {Quoted(text)});
  }
}

void ArmorReader::CheckAfterEnd() {
  for (;;) {
    const auto got = lines_.ReadLine(line_, kMaxOutsideLine);
    if (got == LineReader::Line::End) return;
    if (got == LineReader::Line::TooLong || !TrimLeft(line_).empty()) {
      throw AgeError(ErrorCode::ArmorTextAfterEndLine);
    }
  }
}

bool ArmorReader::DecodeNextLine() {
  const auto got = lines_.ReadLine(line_, kColumns + 1);
  if (got == LineReader::Line::End) throw AgeError(ErrorCode::ArmorNoEndLine);
  if (got == LineReader::Line::TooLong) throw AgeError(ErrorCode::ArmorLineTooLong);
  const std::string_view text = WithoutCr(line_);
  if (text == kArmorEnd) {
    if (!anyData_) throw AgeError(ErrorCode::ArmorNoData);
    if (got == LineReader::Line::Complete) CheckAfterEnd();
    return false;
  }
  if (got != LineReader::Line::Complete) throw AgeError(ErrorCode::ArmorNoEndLine);
  if (lastLineSeen_) throw AgeError(ErrorCode::ArmorShortLineBeforeEnd);
  if (text.empty() || text.size() > kColumns) throw AgeError(ErrorCode::ArmorLineWrongLength);
  auto bytes = DecodeBase64Padded(text);
  if (!bytes) throw AgeError(ErrorCode::ArmorBase64NotCanonical);
  // Only the last line may be short or padded.
  lastLineSeen_ = text.size() < kColumns || text.back() == '=';
  decoded_ = std::move(*bytes);
  used_ = 0;
  anyData_ = true;
  return true;
}

std::size_t ArmorReader::Read(std::uint8_t* data, std::size_t size) {
  if (!begun_) {
    ReadBegin();
    begun_ = true;
  }
  std::size_t done = 0;
  while (done < size) {
    if (used_ == decoded_.size()) {
      if (ended_ || !DecodeNextLine()) {
        ended_ = true;
        break;
      }
    }
    const std::size_t take = std::min(size - done, decoded_.size() - used_);
    std::memcpy(data + done, decoded_.data() + used_, take);
    used_ += take;
    done += take;
  }
  return done;
}

}  // namespace norvane::age
