#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/errors.h"
#include "platform/give_back.h"
#include "platform/secure_memory.h"

namespace norvane::platform {

namespace {

// A pipe that stays empty until the relays must end, and readable ever after: each relay
// waits on it beside its own descriptors.
std::atomic<int> endWriteEnd = -1;
int endReadEnd = -1;
std::once_flag endMade;

void MakeEndPipe() {
  std::call_once(endMade, [] {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw InOutError::FromSystemError(errno);
    endReadEnd = ends[0];
    endWriteEnd = ends[1];
  });
}

// Copies what follows the bytes given back from the descriptor's old pipe into its new one.
// The passing bytes may be the plaintext a command is about to encrypt: they stay in pages
// kept out of core dumps, wiped at the end.
class Relay {
 public:
  Relay(std::string_view first, int from, int to) : from_(from), to_(to) {
    const std::size_t page = SecretPageBytes();
    size_ = (std::max<std::size_t>(first.size(), 65536) + page - 1) / page * page;
    buffer_ = static_cast<char*>(AllocateSecretPages(size_));
    first.copy(buffer_, first.size());
    firstSize_ = first.size();
  }
  ~Relay() {
    Close();
    ::explicit_bzero(buffer_, size_);
    ReleaseSecretPages(buffer_, size_);
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  // A reader that stops early must end the copy, not the program: SIGPIPE is held back while
  // it runs, and one that the copy raised is taken before the thread's mask comes back.
  void Run() noexcept {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    if (Pass(firstSize_)) {
      for (;;) {
        if (!Await(from_, POLLIN)) break;
        const ssize_t got = ::read(from_, buffer_, size_);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0 || !Pass(static_cast<std::size_t>(got))) break;
      }
    }
    Close();
    const timespec now{};
    while (::sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

 private:
  // Waits until fd is ready for events; false once the relays must end, or when nobody is
  // left to read the new pipe.
  bool Await(int fd, short events) const noexcept {
    pollfd waits[] = {{fd, events, 0}, {to_, 0, 0}, {endReadEnd, POLLIN, 0}};
    for (;;) {
      if (::poll(waits, 3, -1) < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (waits[2].revents != 0 || (fd != to_ && waits[1].revents != 0)) return false;
      if (waits[0].revents != 0) return true;
    }
  }

  // Writes the buffer's first size bytes to the new pipe; false when that cannot be done.
  bool Pass(std::size_t size) const noexcept {
    for (std::size_t done = 0; done < size;) {
      if (!Await(to_, POLLOUT)) return false;
      const ssize_t put = ::write(to_, buffer_ + done, size - done);
      if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (put <= 0) return false;
      done += static_cast<std::size_t>(put);
    }
    return true;
  }

  // The new pipe's write end goes first: its reader sees the end as soon as the copy stops.
  void Close() noexcept {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    to_ = from_ = -1;
  }

  int from_;
  int to_;  // non-blocking, so that a full pipe never keeps the relay from seeing the end
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::size_t firstSize_ = 0;
};

}  // namespace

void GiveBack(FileView file, std::string_view bytes, const RunBeside& runBeside) {
  if (bytes.empty()) return;
  const int fd = static_cast<int>(file.Native());
  if (::lseek(fd, -static_cast<off_t>(bytes.size()), SEEK_CUR) >= 0) return;
  MakeEndPipe();
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw InOutError::FromSystemError(errno);
  const int original = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (original < 0 || ::fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0 || ::dup2(ends[0], fd) < 0) {
    const int error = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    if (original >= 0) ::close(original);
    throw InOutError::FromSystemError(error);
  }
  ::close(ends[0]);
  std::shared_ptr<Relay> relay;
  try {
    relay = std::make_shared<Relay>(bytes, original, ends[1]);
    runBeside([relay] { relay->Run(); });
  } catch (...) {
    // fd reads its old pipe again; only the bytes given back are lost.
    ::dup2(original, fd);
    if (!relay) {
      ::close(original);
      ::close(ends[1]);
    }
    throw;
  }
}

void EndGiveBackRelays() noexcept {
  const int end = endWriteEnd.exchange(-1);
  if (end < 0) return;
  const char byte = 0;
  while (::write(end, &byte, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace norvane::platform
