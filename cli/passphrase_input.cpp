#include "cli/passphrase_input.h"

#include <fcntl.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <thread>

#include "app/commands/charset.h"
#include "app/commands/errors.h"
#include "app/commands/posix_file.h"
#include "cli/give_back.h"
#include "cli/interrupt.h"
#include "cli/messages.h"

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

// Turns echo off for as long as it lives and puts the terminal back however the prompt ends,
// a signal that ends the program included.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0)
      throw Exception("cannot read the passphrase from the terminal");
    restore_.emplace(fd_, saved_);
    termios quiet = saved_;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    ::tcsetattr(fd_, TCSAFLUSH, &quiet);
  }
  ~EchoOff() { ::tcsetattr(fd_, TCSANOW, &saved_); }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios saved_{};
  std::optional<TerminalRestoredOnSignal> restore_;
};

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
};

Secret Prompt(int tty, const std::string& prompt, std::size_t maxBytes) {
  WriteText(tty, prompt);
  const NewLineOnExit newLine{tty};
  const EchoOff echoOff(tty);
  return ReadFirstLine(tty, maxBytes);
}

Secret AskTerminal(bool confirm, const Origin& origin) {
  FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty.IsOpen()) {
    throw Exception(
        "no terminal to ask for the passphrase; use --passphrase-file or --passphrase-fd");
  }
  InterruptFlag interrupt;
  const std::string prompt = origin.prompt;
  Secret first = Prompt(tty.Get(), prompt + ": ", origin.maxBytes);
  if (confirm) {
    std::string again = "Repeat " + prompt + ": ";
    again[7] = static_cast<char>(std::tolower(static_cast<unsigned char>(again[7])));
    Secret second = Prompt(tty.Get(), again, origin.maxBytes);
    if (second.Value() != first.Value()) throw Exception("the passphrases do not match");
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

Secret ReadFirstLine(int fd, std::size_t maxBytes) {
  if (maxBytes == 0) maxBytes = kMaxLineBytes;
  // A terminal hands over whole lines: after a CR there is nothing to wait for.
  const bool terminal = ::isatty(fd) == 1;
  SecretBytes line;
  std::optional<FirstLineEnd> end;
  while (!end) {
    char c;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0) {
      if (errno != EINTR) throw InOutError::FromSystemError(errno);
      if (InterruptFlag::Raised()) throw OperationCancelled();
      continue;
    }
    if (got == 1) line.Append(&c, 1);
    end = FindFirstLineEnd(line.View(), got == 0 || terminal);
    // One byte more than the longest line: a CR that waits to see whether an LF follows.
    if (!end && line.Size() > maxBytes) {
      throw Exception(maxBytes == kMaxLineBytes
                          ? "The passphrase is longer than " + std::to_string(kMaxPassphraseChars) +
                                " characters"
                          : "The passphrase is longer than " + std::to_string(maxBytes) + " bytes");
    }
  }
  if (end->consumed < line.Size()) GiveBack(fd, line.View().substr(end->consumed, 1));
  line.Resize(end->length);
  return Secret(std::move(line));
}

namespace {

// A read that fails names where the passphrase was to come from and the system's reason.
Secret ReadNamedFirstLine(int fd, const std::string& name, std::size_t maxBytes) {
  try {
    return ReadFirstLine(fd, maxBytes);
  } catch (const InOutError& error) {
    if (error.SystemErrorNumber() == 0) throw;
    throw Exception(name + ": " + SystemReason(error.SystemErrorNumber()));
  }
}

Secret ObtainLine(const Origin& origin, bool confirm) {
  switch (origin.source) {
    case PassphraseSource::Terminal:
      return AskTerminal(confirm, origin);
    case PassphraseSource::File: {
      const std::string name = std::string(origin.optionPrefix) + "-file " + origin.file;
      FileDescriptor file(::open(origin.file.c_str(), O_RDONLY | O_CLOEXEC));
      if (!file.IsOpen()) throw Exception(name + ": " + SystemReason(errno));
      return ReadNamedFirstLine(file.Get(), name, origin.maxBytes);
    }
    case PassphraseSource::Descriptor:
      break;
  }
  return ReadNamedFirstLine(origin.fd,
                            std::string(origin.optionPrefix) + "-fd " + std::to_string(origin.fd),
                            origin.maxBytes);
}

Origin OldOrigin(const Arguments& arguments, std::size_t maxBytes) {
  return {arguments.passphraseSource,
          arguments.passphraseFile,
          arguments.passphraseFd,
          "--passphrase",
          "Passphrase",
          maxBytes};
}

Secret CheckedUtf8(Secret text) {
  if (!IsUtf8(text.Value())) throw CharsetError("The passphrase is not valid UTF-8 text");
  return text;
}

}  // namespace

Secret ObtainPassphrase(const Arguments& arguments, bool confirm) {
  return ContainerPassphrase(ObtainLine(OldOrigin(arguments, kMaxLineBytes), confirm));
}

Secret ObtainPassphraseText(const Arguments& arguments, bool confirm) {
  return CheckedUtf8(ObtainLine(OldOrigin(arguments, kMaxAgePassphraseBytes), confirm));
}

std::optional<Secret> ObtainNewPassphraseText(const Arguments& arguments) {
  if (!arguments.newPassphraseSource) return std::nullopt;
  const Origin origin{*arguments.newPassphraseSource,
                      arguments.newPassphraseFile,
                      arguments.newPassphraseFd,
                      "--new-passphrase",
                      "New passphrase",
                      kMaxAgePassphraseBytes};
  return CheckedUtf8(ObtainLine(origin, true));
}

Secret ContainerPassphrase(const Secret& text) {
  return Secret(PassphraseUtf8ToBytes(text.Value()));
}

}  // namespace norvane::cli
