#include "app/age/header.h"

#include <algorithm>
#include <string_view>

#include "app/age/age_errors.h"
#include "app/age/base64_strict.h"
#include "crypto/secure_fill.h"

namespace norvane::age {

namespace {

constexpr std::size_t kBodyColumns = 64;
// Far above any header with a handful of recipients, low enough that a hostile one cannot
// make the reader hold much.
constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxHeaderBytes = std::size_t{1} << 20;

constexpr std::string_view kStanzaPrefix = "-> ";
constexpr std::string_view kMacPrefix = "---";

bool IsArgument(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x21 && c <= 0x7E;  // VCHAR
  });
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> args;
  for (;;) {
    const std::size_t space = text.find(' ');
    const std::string_view arg = text.substr(0, space);
    if (!IsArgument(arg)) throw AgeError(ErrorCode::AgeHeaderInvalidArgument);
    args.emplace_back(arg);
    if (space == std::string_view::npos) return args;
    text.remove_prefix(space + 1);
  }
}

class HeaderLines {
 public:
  explicit HeaderLines(LineReader& reader) : reader_(reader) {}

  // The next line, which must end in LF; it joins the bytes the MAC covers.
  const std::string& Next() {
    switch (reader_.ReadLine(line_, kMaxLineBytes)) {
      case LineReader::Line::Complete:
        break;
      case LineReader::Line::TooLong:
        throw AgeError(ErrorCode::AgeHeaderLineTooLong);
      default:
        throw AgeError(ErrorCode::AgeHeaderEndsBeforeMac);
    }
    if (covered_.size() + line_.size() + 1 > kMaxHeaderBytes) {
      throw AgeError(ErrorCode::AgeHeaderTooLong);
    }
    return line_;
  }
  void Cover(std::string_view text) { covered_ += text; }
  std::string TakeCovered() { return std::move(covered_); }

 private:
  LineReader& reader_;
  std::string line_;
  std::string covered_;
};

std::vector<std::uint8_t> ReadBody(HeaderLines& lines) {
  std::string text;
  for (;;) {
    const std::string& line = lines.Next();
    lines.Cover(line);
    lines.Cover("\n");
    if (line.size() > kBodyColumns) throw AgeError(ErrorCode::AgeHeaderBodyLineTooLong);
    text += line;
    if (line.size() < kBodyColumns) break;
  }
  auto body = DecodeBase64Unpadded(text);
  if (!body) throw AgeError(ErrorCode::AgeHeaderBodyNotCanonical);
  return std::move(*body);
}

}  // namespace

Header ReadHeader(LineReader& reader) {
  HeaderLines lines(reader);
  std::string first;
  if (reader.ReadLine(first, sizeof kVersionLine) != LineReader::Line::Complete ||
      first != kVersionLine) {
    if (first.starts_with("age-encryption.org/"))
      throw AgeError(ErrorCode::UnsupportedAgeFileVersion);
    throw AgeError(ErrorCode::NotAnAgeFile);
  }
  lines.Cover(first);
  lines.Cover("\n");

  Header header;
  for (;;) {
    const std::string& line = lines.Next();
    if (line.starts_with(kStanzaPrefix)) {
      lines.Cover(line);
      lines.Cover("\n");
      Stanza stanza;
      stanza.args = SplitArguments(std::string_view(line).substr(kStanzaPrefix.size()));
      stanza.body = ReadBody(lines);
      header.stanzas.push_back(std::move(stanza));
    } else if (line.starts_with(kMacPrefix)) {
      const std::string_view rest = std::string_view(line).substr(kMacPrefix.size());
      auto mac = rest.starts_with(' ') ? DecodeBase64Unpadded(rest.substr(1)) : std::nullopt;
      if (!mac || mac->size() != header.mac.size()) {
        throw AgeError(ErrorCode::AgeHeaderMacLineMalformed);
      }
      std::copy(mac->begin(), mac->end(), header.mac.begin());
      lines.Cover(kMacPrefix);
      break;
    } else {
      throw AgeError(ErrorCode::AgeHeaderUnknownLine);
    }
  }
  if (header.stanzas.empty()) throw AgeError(ErrorCode::AgeHeaderNoRecipient);
  header.macInput = lines.TakeCovered();
  return header;
}

std::string HeaderWithoutMac(const std::vector<Stanza>& stanzas) {
  std::string text = std::string(kVersionLine) + "\n";
  for (const Stanza& stanza : stanzas) {
    text += kStanzaPrefix;
    for (std::size_t i = 0; i < stanza.args.size(); ++i) {
      if (i != 0) text += ' ';
      text += stanza.args[i];
    }
    text += '\n';
    const std::string body = EncodeBase64Unpadded(stanza.body.data(), stanza.body.size());
    // A body that fills its last line exactly is followed by an empty one.
    for (std::size_t at = 0;; at += kBodyColumns) {
      const std::string_view line = std::string_view(body).substr(at, kBodyColumns);
      text += line;
      text += '\n';
      if (line.size() < kBodyColumns) break;
    }
  }
  text += kMacPrefix;
  return text;
}

std::string MacLineEnd(const Digest& mac) {
  std::string line(1, ' ');
  line += EncodeBase64Unpadded(mac.data(), mac.size());
  line += '\n';
  return line;
}

Digest HeaderMac(const FileKey& fileKey, const std::string& macInput) {
  Key macKey = HkdfSha256(fileKey, {}, "header");
  const Digest mac =
      HmacSha256(macKey, {reinterpret_cast<const std::uint8_t*>(macInput.data()), macInput.size()});
  SecureFillObject(macKey, 0);
  return mac;
}

}  // namespace norvane::age
