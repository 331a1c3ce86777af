#include "cli/passphrase_input.h"

#include <fcntl.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>
#include <thread>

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

SecretBytes Prompt(int tty, std::string_view prompt) {
  WriteText(tty, prompt);
  const NewLineOnExit newLine{tty};
  const EchoOff echoOff(tty);
  return ReadFirstLine(tty);
}

SecretBytes AskTerminal(bool confirm) {
  FileDescriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!tty.IsOpen()) {
    throw Exception(
        "no terminal to ask for the passphrase; use --passphrase-file or --passphrase-fd");
  }
  InterruptFlag interrupt;
  SecretBytes first = Prompt(tty.Get(), "Passphrase: ");
  if (confirm) {
    SecretBytes second = Prompt(tty.Get(), "Repeat passphrase: ");
    if (second.View() != first.View()) throw Exception("the passphrases do not match");
  }
  return first;
}

// Copies everything from one descriptor to another, then closes both. SIGPIPE is blocked on
// its thread, so a reader that stops early ends the copy instead of the program.
void Relay(int from, int to, char first) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  try {
    WriteFully(to, &first, 1);
    char buffer[8192];
    for (std::size_t got; (got = ReadFully(from, buffer, sizeof buffer)) > 0;) {
      WriteFully(to, buffer, got);
      if (got < sizeof buffer) break;
    }
  } catch (const std::exception&) {
  }
  ::close(from);
  ::close(to);
}

// Puts one byte read from fd back in front of what fd has still to deliver. A file moves its
// offset back; a pipe cannot, so fd becomes a pipe fed with the byte and then the rest.
void GiveBack(int fd, char byte) {
  if (::lseek(fd, -1, SEEK_CUR) >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw InOutError::FromSystemError(errno);
  const int original = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (original < 0 || ::dup2(ends[0], fd) < 0) {
    const int error = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    if (original >= 0) ::close(original);
    throw InOutError::FromSystemError(error);
  }
  ::close(ends[0]);
  std::thread(Relay, original, ends[1], byte).detach();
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

SecretBytes ReadFirstLine(int fd) {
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
    if (!end && line.Size() > kMaxLineBytes) {
      throw Exception("The passphrase is longer than " + std::to_string(kMaxPassphraseChars) +
                      " characters");
    }
  }
  if (end->consumed < line.Size()) GiveBack(fd, static_cast<char>(line.Data()[end->consumed]));
  line.Resize(end->length);
  return line;
}

namespace {

// A read that fails names where the passphrase was to come from and the system's reason.
SecretBytes ReadNamedFirstLine(int fd, const std::string& name) {
  try {
    return ReadFirstLine(fd);
  } catch (const InOutError& error) {
    if (error.SystemErrorNumber() == 0) throw;
    throw Exception(name + ": " + SystemReason(error.SystemErrorNumber()));
  }
}

}  // namespace

SecretBytes ObtainPassphrase(const Arguments& arguments, bool confirm) {
  SecretBytes text;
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
  return PassphraseUtf8ToBytes(text.View());
}

}  // namespace norvane::cli
