#include "cli/passphrase_input.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <span>
#include <string_view>

#include "app/commands/byte_source.h"
#include "app/commands/charset.h"
#include "app/commands/errors.h"
#include "app/commands/passphrase_rules.h"
#include "app/commands/posix_file.h"
#include "app/commands/utf8.h"
#include "cli/command_table.h"
#include "cli/give_back.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/run.h"
#include "cli/strength_text.h"
#include "crypto/secret_bytes.h"
#include "platform/passphrase_source.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"

namespace norvane::cli {

namespace {

// Four UTF-8 bytes for each of the characters a passphrase may have, with room to spare; a
// longer line is refused without reading on.
constexpr std::size_t kMaxLineBytes = 4 * kMaxPassphraseChars + 64;

// Prompts are a courtesy: a terminal that cannot take them does not stop the reading.
void WriteText(int fd, std::string_view text) noexcept {
  try {
    WriteFully(fd, text.data(), text.size());
  } catch (const std::exception&) {
  }
}

// Ends the prompt's line however the reading ends, a cancel included.
struct NewLineOnExit {
  int fd;
  ~NewLineOnExit() { WriteText(fd, "\n"); }
};

// Where one passphrase comes from, and how to name it in prompts and messages.
struct Origin {
  PassphraseSource source;
  const std::string& file;
  int fd;
  const char* optionPrefix;  // "--passphrase" or "--new-passphrase"
  const char* prompt;        // "Passphrase"
  std::size_t maxBytes;
  // Refuses text the format cannot take, right after the first entry on a terminal, so that
  // nobody types a passphrase twice only to hear it cannot be used; nothing for any text.
  std::function<void(const SecretBytes&)> refuseEarly;
};

SecretBytes Prompt(const platform::PromptTerminal& tty, const std::string& prompt,
                   std::size_t maxBytes) {
  WriteText(tty.Output(), prompt);
  const NewLineOnExit newLine{tty.Output()};
  const platform::EchoOff echoOff(tty);
  if (!echoOff.IsOff()) throw Exception(ErrorCode::CannotReadPassphraseFromTerminal);
  return ReadFirstLine(tty.Input(), maxBytes);
}

// Like ssh with its keys: a passphrase file that others may read, or change, is no longer a
// secret of its owner's, so it is named on standard error; the command still runs. Only a
// regular file has modes of its own to judge (a pipe from <(...) has none worth reading).
void WarnIfOthersReach(const platform::PassphraseFile& file, const std::string& path) {
  const std::optional<std::uint32_t> bits = file.RegularFileMode();
  if (!bits) return;
  // The group's and the others' read and write bits.
  constexpr std::uint32_t kOthersRead = 0044;
  constexpr std::uint32_t kOthersWrite = 0022;
  const std::uint32_t open = *bits & (kOthersRead | kOthersWrite);
  if (open == 0) return;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(*bits & 07777));
  Report("warning: " + path + " can be " +
         ((open & kOthersRead) != 0 ? ((open & kOthersWrite) != 0 ? "read and written" : "read")
                                    : "written") +
         " by others (mode " + mode + "); chmod 600 '" + path + "'");
}

SecretBytes AskTerminal(bool confirm, const Origin& origin) {
  const platform::PromptTerminal tty;
  if (!tty.IsOpen()) {
    throw Exception(ErrorCode::NoTerminalForPassphrase, {origin.optionPrefix});
  }
  InterruptFlag interrupt;
  const std::string prompt = origin.prompt;
  SecretBytes first = Prompt(tty, prompt + ": ", origin.maxBytes);
  if (origin.refuseEarly) origin.refuseEarly(first);
  if (confirm) {
    std::string again = "Repeat " + prompt + ": ";
    again[7] = static_cast<char>(std::tolower(static_cast<unsigned char>(again[7])));
    SecretBytes second = Prompt(tty, again, origin.maxBytes);
    if (second.View() != first.View()) throw Exception(ErrorCode::PassphrasesDoNotMatch);
  }
  return first;
}

}  // namespace

std::optional<FirstLineEnd> FindFirstLineEnd(std::string_view bytes, bool atEnd) noexcept {
  const std::size_t brk = bytes.find_first_of("\r\n");
  if (brk == std::string_view::npos) {
    if (atEnd) return FirstLineEnd{bytes.size(), bytes.size()};
    return std::nullopt;
  }
  if (bytes[brk] == '\n') return FirstLineEnd{brk, brk + 1};
  if (brk + 1 < bytes.size()) return FirstLineEnd{brk, bytes[brk + 1] == '\n' ? brk + 2 : brk + 1};
  if (atEnd) return FirstLineEnd{brk, brk + 1};
  return std::nullopt;
}

SecretBytes ReadFirstLine(PeekingReader& in, bool terminal, std::size_t maxBytes) {
  if (maxBytes == 0) maxBytes = kMaxLineBytes;
  SecretBytes line;
  std::optional<FirstLineEnd> end;
  while (!end) {
    // A wait that an interrupt ends raises OperationCancelled here. After a CR the next byte
    // is only looked at: an LF is taken as part of the break, anything else stays unread.
    const bool afterCr = !line.Empty() && line.View().back() == '\r';
    const std::span<const std::uint8_t> next = in.Peek(1);
    const bool take = !next.empty() && (!afterCr || next[0] == '\n');
    if (take) {
      std::uint8_t byte;
      in.Read(&byte, 1);
      line.Append(&byte, 1);
    }
    // A terminal hands over whole lines: after a CR there is nothing to wait for. Until the
    // line's break arrives, though, more of the line is still to come.
    const bool endsInCr = !line.Empty() && line.View().back() == '\r';
    end = FindFirstLineEnd(line.View(), !take || (terminal && endsInCr));
    // A CR after the longest line may still wait to see whether an LF follows.
    if (!end && line.Size() > maxBytes + (endsInCr ? 1 : 0)) {
      if (maxBytes == kMaxLineBytes)
        throw Exception(ErrorCode::PassphraseTooLong, {std::to_string(kMaxPassphraseChars)});
      throw Exception(ErrorCode::PassphraseTooLongBytes, {std::to_string(maxBytes)});
    }
  }
  line.Resize(end->length);
  return line;
}

SecretBytes ReadFirstLine(int fd, std::size_t maxBytes) {
  const bool terminal = platform::IsTerminal(fd);
  // Standard input goes on to the command through the process's one reader, which keeps
  // whatever was looked at.
  if (fd == platform::kStandardInput) {
    return ReadFirstLine(StandardInputReader(), terminal, maxBytes);
  }
  FdSource source{platform::FileView(fd)};
  PeekingReader reader(source);
  SecretBytes line = ReadFirstLine(reader, terminal, maxBytes);
  // Another descriptor may be read again, by the next passphrase or by another program: the
  // byte looked at goes back to it.
  if (reader.Held() != 0) {
    char left;
    reader.Read(reinterpret_cast<std::uint8_t*>(&left), 1);
    GiveBack(fd, {&left, 1});
  }
  return line;
}

namespace {

// A read that fails names where the passphrase was to come from and the system's reason.
SecretBytes ReadNamedFirstLine(int fd, const std::string& name, std::size_t maxBytes) {
  try {
    return ReadFirstLine(fd, maxBytes);
  } catch (const InOutError& error) {
    if (error.SystemErrorNumber() == 0) throw;
    throw Exception(ErrorCode::PassphraseSourceFailed,
                    {name, SystemReason(error.SystemErrorNumber())});
  }
}

// The text as given, UTF-8, not yet in the format's bytes.
SecretBytes ReadPassphraseText(const Origin& origin, bool confirm) {
  switch (origin.source) {
    case PassphraseSource::Terminal:
      return AskTerminal(confirm, origin);
    case PassphraseSource::File: {
      const std::string name = std::string(origin.optionPrefix) + "-file " + origin.file;
      const platform::PassphraseFile file(origin.file);
      if (!file.IsOpen()) {
        throw Exception(ErrorCode::PassphraseSourceFailed, {name, SystemReason(file.OpenError())});
      }
      WarnIfOthersReach(file, origin.file);
      return ReadNamedFirstLine(file.Descriptor(), name, origin.maxBytes);
    }
    case PassphraseSource::Descriptor:
      if (!platform::PassphraseDescriptorsSupported()) {
        throw Exception(
            ErrorCode::PassphraseSourceFailed,
            {std::string(origin.optionPrefix) + "-fd",
             "not available on this system; use " + std::string(origin.optionPrefix) + "-file"});
      }
      break;
  }
  return ReadNamedFirstLine(origin.fd,
                            std::string(origin.optionPrefix) + "-fd " + std::to_string(origin.fd),
                            origin.maxBytes);
}

// The passphrase option's origin; age's text may be far longer than a container's.
Origin OldOrigin(const Arguments& arguments, std::size_t maxBytes = kMaxLineBytes) {
  return {arguments.passphraseSource,
          arguments.passphraseFile,
          arguments.passphraseFd,
          "--passphrase",
          "Passphrase",
          maxBytes,
          {}};
}

// The container's bytes of text; a character outside its set is refused with the way to keep
// it where the command has one: an age file takes any UTF-8 text.
SecretBytes ContainerBytes(const Arguments& arguments, const SecretBytes& text) {
  try {
    return ContainerPassphrase(text);
  } catch (const OutsideCharacterSet& error) {
    if (arguments.command == Command::None || !Accepts(RowOf(arguments.command), Option::Format)) {
      throw;
    }
    throw CharsetError(ErrorCode::PassphraseCharacterOutsideCharacterSetAgeTakesIt,
                       error.Arguments());
  }
}

SecretBytes CheckedUtf8(SecretBytes text) {
  // Room for the whole text first, so that the one block the decoding uses is wiped.
  std::u32string decoded;
  decoded.reserve(text.Size());
  const WipeWhenDone wipeDecoded(decoded.data(), decoded.capacity() * sizeof(char32_t));
  if (!DecodeUtf8(text.View(), decoded)) throw CharsetError(ErrorCode::PassphraseNotUtf8);
  return text;
}

// Only a passphrase typed now is warned about: one in a file was chosen beforehand, and a
// script reading a descriptor has nobody to tell.
void WarnIfTypedAndWeak(const SecretBytes& text, PassphraseSource source, PassphraseFormat format,
                        bool quiet) {
  if (source == PassphraseSource::Terminal) WarnIfWeakPassphrase(text.View(), format, quiet);
}

}  // namespace

void WarnIfWeakPassphrase(std::string_view utf8, PassphraseFormat format, bool quiet) {
  if (quiet) return;
  const StrengthEstimate estimate = EstimatePassphrase(utf8, format);
  if (estimate.strength == StrengthClass::Weak) Report(WeakPassphraseWarning(estimate));
}

SecretBytes ObtainPassphraseText(const Arguments& arguments) {
  return ReadPassphraseText(OldOrigin(arguments), false);
}

SecretBytes ObtainAgePassphrase(const Arguments& arguments) {
  return CheckedUtf8(ReadPassphraseText(OldOrigin(arguments, kMaxAgePassphraseBytes), false));
}

SecretBytes ObtainNewPassphrase(const Arguments& arguments, PassphraseFormat format) {
  const bool age = format.kind == PassphraseFormat::Kind::Age;
  Origin origin{arguments.newPassphraseSource.value_or(PassphraseSource::Terminal),
                arguments.newPassphraseFile,
                arguments.newPassphraseFd,
                "--new-passphrase",
                "New passphrase",
                age ? kMaxAgePassphraseBytes : kMaxLineBytes,
                {}};
  if (!age) origin.refuseEarly = [&](const SecretBytes& text) { ContainerBytes(arguments, text); };
  SecretBytes text = ReadPassphraseText(origin, true);
  WarnIfTypedAndWeak(text, origin.source, format, arguments.quiet);
  if (age) return CheckedUtf8(std::move(text));
  return ContainerBytes(arguments, text);
}

std::optional<SecretBytes> ObtainMigrationPassphrase(const Arguments& arguments, int workFactor) {
  if (!arguments.newPassphraseSource) return std::nullopt;
  return ObtainNewPassphrase(arguments, PassphraseFormat::Age(workFactor));
}

SecretBytes ObtainEncryptingPassphrase(const Arguments& arguments, PassphraseFormat format) {
  const bool age = format.kind == PassphraseFormat::Kind::Age;
  Origin origin = OldOrigin(arguments, age ? kMaxAgePassphraseBytes : kMaxLineBytes);
  if (!age) origin.refuseEarly = [&](const SecretBytes& text) { ContainerBytes(arguments, text); };
  SecretBytes text = ReadPassphraseText(origin, true);
  WarnIfTypedAndWeak(text, arguments.passphraseSource, format, arguments.quiet);
  if (age) return CheckedUtf8(std::move(text));
  return ContainerBytes(arguments, text);
}

SecretBytes ObtainPassphrase(const Arguments& arguments, bool confirm) {
  if (confirm) return ObtainEncryptingPassphrase(arguments, PassphraseFormat::Container());
  return ContainerPassphrase(ReadPassphraseText(OldOrigin(arguments), false));
}

SecretBytes ContainerPassphrase(const SecretBytes& text) {
  return PassphraseUtf8ToBytes(text.View());
}

}  // namespace norvane::cli
