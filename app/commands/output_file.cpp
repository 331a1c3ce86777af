#include "app/commands/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/commands/errors.h"

namespace norvane {

namespace {

// Until Commit the temporary file holds the result readable by this user alone, whatever
// its final mode: anyone who opened it earlier would keep reading what is written later.
constexpr mode_t kPrivateMode = 0600;
constexpr int kNameAttempts = 100;

// A name for a temporary file next to the final one: hidden, recognisable, and short enough
// for any file system however long the final name is.
std::string FreshTemporaryName(const std::string& finalName) {
  // One per thread: commands on several files at once name their files at the same time.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
  std::string name(1, '.');
  name.append(finalName, 0, 200);
  name.append(suffix);
  return name;
}

std::string ProcPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// The path the kernel reached through fd, or empty when it cannot say.
std::string PathOf(int fd) {
  std::error_code error;
  const auto target = std::filesystem::read_symlink(ProcPath(fd), error);
  if (error || !target.is_absolute()) return {};
  return target.string();
}

// A shortage of the process, not a property of the file: said as what it is.
void ThrowIfOutOfDescriptors() {
  if (errno == EMFILE || errno == ENFILE || errno == ENOMEM) {
    throw InOutError::FromOutputSystemError(errno);
  }
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Discard() noexcept {
  if (committed_) return;
  fd_.Close();
  if (!temporaryName_.empty()) ::unlinkat(folder_.Get(), temporaryName_.c_str(), 0);
  temporaryName_.clear();
}

bool OutputFile::Open(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno != ENOENT) return false;
    return OpenReplacement(path, nullptr);
  }
  // The kernel walks the path, so a link it would not let this user follow is refused here
  // as it would be for any other program; nothing is opened for writing yet.
  FileDescriptor found(::open(path.c_str(), O_PATH | O_CLOEXEC));
  if (!found.IsOpen()) {
    ThrowIfOutOfDescriptors();
    // A dangling link is itself replaced: writing through it could create a file anywhere.
    if (errno != ENOENT || !S_ISLNK(entry.st_mode)) return false;
    if (existing_ == Existing::Refuse) throw OutputExists();
    return OpenReplacement(path, nullptr);
  }
  struct stat status {};
  if (::fstat(found.Get(), &status) != 0) return false;
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // A FIFO or a device is written in place: there is nothing there to replace.
  if (!S_ISREG(status.st_mode)) {
    direct_ = true;
    constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    fd_ = FileDescriptor(::open(ProcPath(found.Get()).c_str(), kFlags));
    // Without /proc the path is opened again; the kernel walks it under the same rules.
    if (!fd_.IsOpen() && errno == ENOENT) fd_ = FileDescriptor(::open(path.c_str(), kFlags));
    if (!fd_.IsOpen()) ThrowIfOutOfDescriptors();
    return fd_.IsOpen();
  }
  if (existing_ == Existing::Refuse) throw OutputExists();
  if (::faccessat(AT_FDCWD, ProcPath(found.Get()).c_str(), W_OK, AT_EACCESS) != 0 &&
      (errno != ENOENT || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)) {
    return false;
  }
  // Through a link the file replaced is the one the kernel reached, named as it named it.
  const std::string target = S_ISLNK(entry.st_mode) ? PathOf(found.Get()) : path;
  return !target.empty() && OpenReplacement(target, &status);
}

bool OutputFile::OpenReplacement(const std::string& target, const struct stat* replaced) {
  const std::filesystem::path location(target);
  finalName_ = location.filename().string();
  if (finalName_.empty() || finalName_ == "." || finalName_ == "..") return false;
  const std::filesystem::path folder = location.parent_path();
  folder_ = FileDescriptor(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder_.IsOpen() || !OpenTemporary()) {
    ThrowIfOutOfDescriptors();
    return false;
  }
  // Only a file this user owned keeps its bits: those of a file someone else planted could
  // hand the result to them.
  finalMode_ = replaced != nullptr && replaced->st_uid == ::geteuid()
                   ? replaced->st_mode & 0777
                   : newFileMode_ & ~CurrentUmask() & 0777;
  return true;
}

bool OutputFile::OpenTemporary() {
  if (temporary_ == Temporary::PreferUnnamed) {
    fd_ =
        FileDescriptor(::openat(folder_.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kPrivateMode));
    if (fd_.IsOpen()) return true;
  }
  // File systems without unnamed files get a uniquely named one, removed on any failure.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = FreshTemporaryName(finalName_);
    fd_ = FileDescriptor(
        ::openat(folder_.Get(), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, kPrivateMode));
    if (fd_.IsOpen()) {
      temporaryName_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

FileDescriptor OutputFile::ReadBack() const {
  if (direct_ || !fd_.IsOpen()) return {};
  // An unnamed file can be opened again only through its descriptor's entry in /proc.
  if (temporaryName_.empty()) {
    return FileDescriptor(::open(ProcPath(fd_.Get()).c_str(), O_RDONLY | O_CLOEXEC));
  }
  return FileDescriptor(
      ::openat(folder_.Get(), temporaryName_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
}

std::string OutputFile::LinkUnderFreshName() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = FreshTemporaryName(finalName_);
    if (LinkDescriptor(fd_.Get(), folder_.Get(), name) == 0) return name;
    if (errno != EEXIST) throw InOutError::FromSystemError(errno);
  }
  throw InOutError::FromSystemError(EEXIST);
}

// Linking fails on a name that exists, and so does a rename told not to replace: the file
// that appeared under the final name while the result was written is kept.
void OutputFile::NameWithoutReplacing() {
  if (temporaryName_.empty()) {
    if (LinkDescriptor(fd_.Get(), folder_.Get(), finalName_) == 0) return;
  } else {
    if (::renameat2(folder_.Get(), temporaryName_.c_str(), folder_.Get(), finalName_.c_str(),
                    RENAME_NOREPLACE) == 0) {
      temporaryName_.clear();
      return;
    }
    // Where the file system cannot rename that way, a second name and the first one gone.
    if ((errno == EINVAL || errno == ENOSYS) &&
        ::linkat(folder_.Get(), temporaryName_.c_str(), folder_.Get(), finalName_.c_str(), 0) ==
            0) {
      ::unlinkat(folder_.Get(), temporaryName_.c_str(), 0);
      temporaryName_.clear();
      return;
    }
  }
  if (errno == EEXIST) throw OutputExists();
  throw InOutError::FromSystemError(errno);
}

void OutputFile::Commit() {
  if (direct_) {
    committed_ = true;
    if (::close(fd_.Release()) != 0 && errno != EINTR) throw InOutError::FromSystemError(errno);
    return;
  }
  try {
    Name();
  } catch (...) {
    // A result that cannot be named goes at once, not when its owner is done with it.
    Discard();
    throw;
  }
  fd_.Close();
  if (folderSyncs_ != nullptr) {
    folderSyncs_->Add(folder_.Get());
    return;
  }
  // The name itself lives in the folder; some file systems cannot flush a folder at all.
  if (::fsync(folder_.Get()) != 0 && errno != EINVAL) throw InOutError::FromSystemError(errno);
}

void OutputFile::Name() {
  // A file system that keeps no permission bits leaves the private ones, never wider.
  ::fchmod(fd_.Get(), finalMode_);
  if (::fsync(fd_.Get()) != 0) throw InOutError::FromSystemError(errno);
  if (beforeNaming_) beforeNaming_();
  if (existing_ == Existing::Refuse) {
    NameWithoutReplacing();
  } else {
    if (temporaryName_.empty()) temporaryName_ = LinkUnderFreshName();
    if (::renameat(folder_.Get(), temporaryName_.c_str(), folder_.Get(), finalName_.c_str()) != 0) {
      throw InOutError::FromSystemError(errno);
    }
  }
  committed_ = true;
}

}  // namespace norvane
