#include "cli/give_back.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "app/commands/errors.h"
#include "app/commands/posix_file.h"
#include "crypto/secret_bytes.h"

namespace norvane::cli {

namespace {

// Copies everything from one descriptor to another after the bytes given, then closes both.
// SIGPIPE is blocked on its thread, so a reader that stops early ends the copy instead of the
// program.
void Relay(int from, int to, std::string first) {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  // What passes through may be the plaintext a command is about to encrypt.
  const WipeWhenDone wipeFirst(first.data(), first.size());
  try {
    WriteFully(to, first.data(), first.size());
    SecretBytes::Fixed<65536> buffer;
    for (std::size_t got; (got = ReadFully(from, buffer.Data(), buffer.Size())) > 0;) {
      WriteFully(to, buffer.Data(), got);
      if (got < buffer.Size()) break;
    }
  } catch (const std::exception&) {
  }
  ::close(from);
  ::close(to);
}

}  // namespace

void GiveBack(int fd, std::string_view bytes) {
  if (bytes.empty()) return;
  if (::lseek(fd, -static_cast<off_t>(bytes.size()), SEEK_CUR) >= 0) return;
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
  std::thread(Relay, original, ends[1], std::string(bytes)).detach();
}

}  // namespace norvane::cli
