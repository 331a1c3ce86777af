#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/errors.h"
#include "platform/file.h"
#include "platform/file_posix.h"

namespace norvane::platform {

namespace {

// A call that a signal interrupted is tried again, unless the signal asked to stop.
void OnInterruptedCall() {
  ThrowIfInterrupted();
}

}  // namespace

FileView StandardInput() noexcept {
  return FileView(STDIN_FILENO);
}

FileView StandardOutput() noexcept {
  return FileView(STDOUT_FILENO);
}

FileView StandardError() noexcept {
  return FileView(STDERR_FILENO);
}

void File::Close() noexcept {
  if (native_ >= 0) ::close(static_cast<int>(native_));
  native_ = kClosed;
}

std::optional<std::size_t> ReadOnce(FileView file, void* data, std::size_t size) {
  const ssize_t got = ::read(Descriptor(file), data, size);
  if (got >= 0) return static_cast<std::size_t>(got);
  if (errno == EINTR) return std::nullopt;
  throw InOutError::FromSystemError(errno);
}

std::size_t ReadFully(FileView file, void* data, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  // A read may deliver less than asked without being at the end (pipes, signals); only a read
  // of 0 bytes is the end, so a short chunk never ends the input early.
  while (done < size) {
    const std::optional<std::size_t> got = ReadOnce(file, bytes + done, size - done);
    if (!got) {
      OnInterruptedCall();
    } else if (*got == 0) {
      break;
    } else {
      done += *got;
    }
  }
  return done;
}

void WriteFully(FileView file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  // After a short write the rest is offered again: that second write names the reason (no
  // space, a size limit), which all read as "Disk full", or transfers nothing at all.
  while (done < size) {
    const ssize_t put = ::write(Descriptor(file), bytes + done, size - done);
    if (put < 0) {
      if (errno != EINTR) throw InOutError::FromSystemError(errno);
      OnInterruptedCall();
      continue;
    }
    if (put == 0) throw InOutError::DiskFull();
    done += static_cast<std::size_t>(put);
  }
}

void RewindToStart(FileView file) {
  if (::lseek(Descriptor(file), 0, SEEK_SET) != 0) throw InOutError::FromSystemError(errno);
}

std::size_t ReadAt(FileView file, void* data, std::size_t size, std::uint64_t offset) {
  ssize_t got;
  do {
    got = ::pread(Descriptor(file), data, size, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw InOutError::FromSystemError(errno);
  return static_cast<std::size_t>(got);
}

FileStatus StatusOf(FileView file) {
  FileStatus status;
  if (!StatusOf(file, status)) throw InOutError::FromSystemError(errno);
  return status;
}

bool StatusOf(FileView file, FileStatus& status) noexcept {
  struct stat found {};
  if (::fstat(Descriptor(file), &found) != 0) return false;
  status = ToFileStatus(found);
  return true;
}

bool StatusOfPath(const std::string& path, FileStatus& status, bool followLink) noexcept {
  struct stat found {};
  const int result = followLink ? ::stat(path.c_str(), &found) : ::lstat(path.c_str(), &found);
  if (result != 0) return false;
  status = ToFileStatus(found);
  return true;
}

bool IsTerminalDevice(const std::string& path) noexcept {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const File device(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  return device.IsOpen() && ::isatty(Descriptor(device)) == 1;
}

bool NamesSameFile(const std::string& path, const FileIdentity& identity) noexcept {
  struct stat other {};
  return ::stat(path.c_str(), &other) == 0 && IdentityOf(other) == identity;
}

namespace {

std::atomic<int> umaskOfTheRun = -1;

std::uint32_t ReadUmask() noexcept {
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned value = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
      found = std::sscanf(line, "Umask: %o", &value) == 1;
    }
    std::fclose(status);
    if (found) return value;
  }
  // Kernels before 4.7 do not show it. The question sets the narrowest mask for its moment,
  // so a file another thread makes meanwhile is at worst too private.
  const mode_t old = ::umask(077);
  ::umask(old);
  return old;
}

}  // namespace

std::uint32_t CurrentUmask() noexcept {
  const int learned = umaskOfTheRun;
  return learned >= 0 ? static_cast<std::uint32_t>(learned) : ReadUmask();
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
  File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file.IsOpen()) return OpenFailedForLackOfResources();
  const int fd = Descriptor(file);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) return false;
  if (regularOnly && !S_ISREG(status.st_mode)) return false;
  if (S_ISFIFO(status.st_mode)) {
    // A named pipe that has no writer yet reads as empty at once when opened non-blocking, which
    // would encrypt nothing and call it a success. Wait for the writer, as any reader of a pipe
    // does, on this descriptor: a writer that already came, wrote and left while a second open
    // waited would leave that open waiting for good. The wait ends on bytes, on the writer
    // leaving, or on an interrupt.
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) return false;
      OnInterruptedCall();
    }
  }
  // Of the flags the open set, only O_NONBLOCK is one that F_SETFL changes: clearing them all
  // clears it alone, without a call to read them first.
  if (::fcntl(fd, F_SETFL, 0) != 0) return false;
  file_ = std::move(file);
  status_ = ToFileStatus(status);
  return true;
}

bool InputFile::Open(const FolderEntry& entry) {
  File file(::openat(Descriptor(*entry.folder), entry.name.c_str(),
                     O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (!file.IsOpen()) {
    // A link put in its place cannot be opened without following it.
    if (errno == ELOOP) errno = kEntryChanged;
    return OpenFailedForLackOfResources();
  }
  struct stat status {};
  if (::fstat(Descriptor(file), &status) != 0) return false;
  if (!S_ISREG(status.st_mode) || IdentityOf(status) != entry.identity) {
    errno = kEntryChanged;
    return false;
  }
  // The flag was for the open alone, as in the open by path.
  if (::fcntl(Descriptor(file), F_SETFL, 0) != 0) return false;
  file_ = std::move(file);
  status_ = ToFileStatus(status);
  return true;
}

std::string ResolveAgainst(const std::string& baseFolder, const std::string& name) {
  const std::filesystem::path path(name);
  if (baseFolder.empty() || path.is_absolute()) return name;
  return (std::filesystem::path(baseFolder) / path).string();
}

}  // namespace norvane::platform
