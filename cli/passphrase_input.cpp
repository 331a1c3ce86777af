#include "cli/passphrase_input.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "app/commands/charset.h"
#include "app/commands/errors.h"
#include "app/commands/posix_file.h"
#include "cli/interrupt.h"
#include "cli/messages.h"

namespace norvane::cli {

namespace {

// Four UTF-8 bytes for each of the characters a passphrase may have, with room to spare; a
// longer line is refused without reading on.
constexpr std::size_t kMaxLineBytes = 4 * kMaxPassphraseChars + 64;

void WriteText(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = ::write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

// Turns echo off for as long as it lives and puts the terminal back however the prompt ends.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0)
      throw Exception("cannot read the passphrase from the terminal");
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
};

// Ends the prompt's line however the reading ends, a cancel included.
struct NewLineOnExit {
  int fd;
  ~NewLineOnExit() { WriteText(fd, "\n"); }
};

Secret Prompt(int tty, std::string_view prompt) {
  WriteText(tty, prompt);
  const NewLineOnExit newLine{tty};
  const EchoOff echoOff(tty);
  return ReadFirstLine(tty);
}

Secret AskTerminal(bool confirm) {
  FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty.IsOpen()) {
    throw Exception(
        "no terminal to ask for the passphrase; use --passphrase-file or --passphrase-fd");
  }
  InterruptFlag interrupt;
  Secret first = Prompt(tty.Get(), "Passphrase: ");
  if (confirm) {
    Secret second = Prompt(tty.Get(), "Repeat passphrase: ");
    if (second.Value() != first.Value()) throw Exception("the passphrases do not match");
  }
  return first;
}

}  // namespace

Secret ReadFirstLine(int fd) {
  Secret line;
  line.Mutable().reserve(kMaxLineBytes);
  for (;;) {
    char c;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0) {
      if (errno != EINTR) throw InOutError::FromSystemError(errno);
      if (InterruptFlag::Raised()) throw OperationCancelled();
      continue;
    }
    if (got == 0 || c == '\n') break;
    if (line.Value().size() == kMaxLineBytes) {
      throw Exception("The passphrase is longer than " + std::to_string(kMaxPassphraseChars) +
                      " characters");
    }
    line.Mutable() += c;
  }
  // Reading stops at LF, never beyond it, so a descriptor shared with the text that follows
  // loses nothing; a CR ends the line as well (CR LF, or a lone CR).
  const std::size_t cr = line.Value().find('\r');
  if (cr != std::string::npos) line.Mutable().resize(cr);
  return line;
}

namespace {

// A read that fails names where the passphrase was to come from and the system's reason.
Secret ReadNamedFirstLine(int fd, const std::string& name) {
  try {
    return ReadFirstLine(fd);
  } catch (const InOutError& error) {
    if (error.SystemErrorNumber() == 0) throw;
    throw Exception(name + ": " + SystemReason(error.SystemErrorNumber()));
  }
}

}  // namespace

Secret ObtainPassphrase(const Arguments& arguments, bool confirm) {
  Secret text;
  switch (arguments.passphraseSource) {
    case PassphraseSource::Terminal:
      text = AskTerminal(confirm);
      break;
    case PassphraseSource::File: {
      const std::string name = "--passphrase-file " + arguments.passphraseFile;
      FileDescriptor file(::open(arguments.passphraseFile.c_str(), O_RDONLY | O_CLOEXEC));
      if (!file.IsOpen()) throw Exception(name + ": " + SystemReason(errno));
      text = ReadNamedFirstLine(file.Get(), name);
      break;
    }
    case PassphraseSource::Descriptor:
      text = ReadNamedFirstLine(arguments.passphraseFd,
                                "--passphrase-fd " + std::to_string(arguments.passphraseFd));
      break;
  }
  return Secret(PassphraseUtf8ToBytes(text.Value()));
}

}  // namespace norvane::cli
