#include "app/commands/posix_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "app/commands/errors.h"

namespace norvane {

namespace {

std::atomic<InterruptedQuery> interruptedQuery = nullptr;

// A call that a signal interrupted is tried again, unless the signal asked to stop.
void OnInterruptedCall() {
  ThrowIfInterrupted();
}

}  // namespace

void SetInterruptedQuery(InterruptedQuery query) noexcept {
  interruptedQuery = query;
}

void ThrowIfInterrupted() {
  const InterruptedQuery query = interruptedQuery;
  if (query != nullptr && query()) throw OperationCancelled();
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int FileDescriptor::Release() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void FileDescriptor::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::size_t ReadFully(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  // A read may deliver less than asked without being at the end (pipes, signals); only a read
  // of 0 bytes is the end, so a short chunk never ends the input early.
  while (done < size) {
    const ssize_t got = ::read(fd, bytes + done, size - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno == EINTR) {
      OnInterruptedCall();
    } else {
      throw InOutError::FromSystemError(errno);
    }
  }
  return done;
}

void WriteFully(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  // After a short write the rest is offered again: that second write names the reason (no
  // space, a size limit), which all read as "Disk full", or transfers nothing at all.
  while (done < size) {
    const ssize_t put = ::write(fd, bytes + done, size - done);
    if (put < 0) {
      if (errno != EINTR) throw InOutError::FromSystemError(errno);
      OnInterruptedCall();
      continue;
    }
    if (put == 0) throw InOutError::DiskFull();
    done += static_cast<std::size_t>(put);
  }
}

int LinkDescriptor(int fd, int folder, const std::string& name) noexcept {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc the descriptor itself can be linked, where the system allows it.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
}

namespace {

std::atomic<int> umaskOfTheRun = -1;

mode_t ReadUmask() noexcept {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &value) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(value);
  }
  // Kernels before 4.7 do not show it. The question sets the narrowest mask for its moment,
  // so a file another thread makes meanwhile is at worst too private.
  const mode_t old = ::umask(077);
  ::umask(old);
  return old;
}

}  // namespace

mode_t CurrentUmask() noexcept {
  const int learned = umaskOfTheRun;
  return learned >= 0 ? static_cast<mode_t>(learned) : ReadUmask();
}

UmaskForTheRun::UmaskForTheRun() noexcept {
  umaskOfTheRun = static_cast<int>(ReadUmask());
}

UmaskForTheRun::~UmaskForTheRun() {
  umaskOfTheRun = -1;
}

namespace {

bool OpenFailedForLackOfResources() {
  if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) {
    throw InOutError::FromSystemError(errno);
  }
  return false;
}

}  // namespace

bool InputFile::Open(const std::string& path, bool regularOnly) {
  // Even a look opens a FIFO as a reader: a writer waiting for one would start, then lose
  // its bytes when the look ends. What is not a regular file is not opened to be refused.
  if (regularOnly) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return false;
  }
  // Non-blocking only for the open itself, so a named pipe without a writer cannot hang it.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.IsOpen()) return OpenFailedForLackOfResources();
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0 || S_ISDIR(status.st_mode)) return false;
  if (regularOnly && !S_ISREG(status.st_mode)) return false;
  if (S_ISFIFO(status.st_mode)) {
    // A named pipe that has no writer yet reads as empty at once when opened non-blocking, which
    // would encrypt nothing and call it a success. Wait for the writer, as any reader of a pipe
    // does, on this descriptor: a writer that already came, wrote and left while a second open
    // waited would leave that open waiting for good. The wait ends on bytes, on the writer
    // leaving, or on an interrupt.
    pollfd ready{fd.Get(), POLLIN, 0};
    while (::poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) return false;
      OnInterruptedCall();
    }
  }
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return false;
  fd_ = std::move(fd);
  status_ = status;
  return true;
}

bool InputFile::Open(const FolderEntry& entry) {
  FileDescriptor fd(::openat(entry.folder->Get(), entry.name.c_str(),
                             O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!fd.IsOpen()) {
    // A link put in its place cannot be opened without following it.
    if (errno == ELOOP) errno = kEntryChanged;
    return OpenFailedForLackOfResources();
  }
  struct stat status {};
  if (::fstat(fd.Get(), &status) != 0) return false;
  if (!S_ISREG(status.st_mode) || status.st_dev != entry.device || status.st_ino != entry.inode) {
    errno = kEntryChanged;
    return false;
  }
  // The flag was for the open alone, as in the open by path.
  if (::fcntl(fd.Get(), F_SETFL, 0) != 0) return false;
  fd_ = std::move(fd);
  status_ = status;
  return true;
}

std::uint64_t InputFile::KnownSize() const noexcept {
  return S_ISREG(status_.st_mode) ? static_cast<std::uint64_t>(status_.st_size) : 0;
}

bool NamesSameFile(const std::string& path, const struct stat& status) noexcept {
  struct stat other {};
  return ::stat(path.c_str(), &other) == 0 && other.st_dev == status.st_dev &&
         other.st_ino == status.st_ino;
}

std::string ResolveAgainst(const std::string& baseFolder, const std::string& name) {
  const std::filesystem::path path(name);
  if (baseFolder.empty() || path.is_absolute()) return name;
  return (std::filesystem::path(baseFolder) / path).string();
}

}  // namespace norvane
