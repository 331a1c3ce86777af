#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/commit_batch.h"
#include "platform/errors.h"
#include "platform/file_posix.h"
#include "platform/folder_walk.h"
#include "platform/output_file.h"

namespace norvane::platform {

namespace {

// Until Commit the temporary file holds the result readable by this user alone, whatever
// its final mode: anyone who opened it earlier would keep reading what is written later.
constexpr mode_t kPrivateMode = 0600;
constexpr int kNameAttempts = 100;

// A name for a temporary file next to the final one: hidden, telling what made it, and short
// enough for any file system however long the final name is.
std::string FreshTemporaryName(const std::string& finalName) {
  // One per thread: commands on several files at once name their files at the same time.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".norvane-%012llx.tmp",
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

bool IsNameInFolder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Links the file open as fd, an unnamed one included, under name in folder. Fails with
// EEXIST, like any link, when the name exists. Returns 0 or -1 with errno set.
int LinkDescriptor(int fd, int folder, const std::string& name) noexcept {
  const std::string self = ProcPath(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc the descriptor itself can be linked, where the system allows it.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
}

// The kernel's protected_fifos rule at its strictest: in a sticky folder that the group or
// others may write to, a FIFO, a device or a link owned neither by this user nor by the
// folder's owner was put there by someone else, to be written into. Undecided counts as
// planted.
bool PlantedBySomeoneElse(int folder, const FileStatus& file) {
  if (file.owner == ::geteuid()) return false;
  struct stat status {};
  if (::fstat(folder, &status) != 0) return true;
  const bool shared =
      (status.st_mode & S_ISVTX) != 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return shared && file.owner != status.st_uid;
}

// The status of name in folder, a link looked at itself; false with errno set.
bool StatusAt(int folder, const std::string& name, FileStatus& status) noexcept {
  struct stat found {};
  if (::fstatat(folder, name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) return false;
  status = ToFileStatus(found);
  return true;
}

// Opens a FIFO or a device for writing; the wait for a FIFO's reader ends on an interrupt.
File OpenForWriting(int folder, const char* name, int extraFlags) {
  for (;;) {
    File fd(::openat(folder, name, O_WRONLY | O_CLOEXEC | O_NOCTTY | extraFlags));
    if (fd.IsOpen() || errno != EINTR) return fd;
    ThrowIfInterrupted();
  }
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Discard() noexcept {
  if (committed_) return;
  file_.Close();
  if (!temporaryName_.empty()) ::unlinkat(Descriptor(*folder_), temporaryName_.c_str(), 0);
  temporaryName_.clear();
}

bool OutputFile::Replaces(const FileIdentity& identity) const noexcept {
  return found_ && *found_ == identity;
}

bool OutputFile::Open(const std::string& path) {
  const std::filesystem::path location(path);
  const std::string name = location.filename().string();
  // The kernel walks the folder part as for any other program, links included.
  std::shared_ptr<const File> folder = OpenFolder(location.parent_path().string());
  if (folder == nullptr) {
    ThrowIfOutOfDescriptors();
    return false;
  }
  if (!IsNameInFolder(name)) {
    errno = EISDIR;
    return false;
  }
  return Open(std::move(folder), name);
}

bool OutputFile::Open(std::shared_ptr<const File> folder, const std::string& name) {
  folder_ = std::move(folder);
  finalName_ = name;
  FileStatus entry;
  if (!StatusAt(Descriptor(*folder_), name, entry)) {
    if (errno != ENOENT) return false;
    return OpenReplacement(nullptr);
  }
  if (entry.kind == FileKind::Link) {
    if (followLink_) return OpenThroughLink(name, entry);
    errno = ELOOP;
    return false;
  }
  found_ = entry.identity;
  if (entry.kind == FileKind::Folder) {
    errno = EISDIR;
    return false;
  }
  if (!entry.IsRegular()) return OpenInPlace(*folder_, name, entry);
  if (existing_ == Existing::Refuse) throw OutputExists();
  if (::faccessat(Descriptor(*folder_), name.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return OpenReplacement(&entry);
}

bool OutputFile::OpenBeside(const FolderEntry& in, const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (!IsNameInFolder(name)) {
    errno = EISDIR;
    return false;
  }
  return Open(in.folder, name);
}

bool OutputFile::OpenThroughLink(const std::string& name, const FileStatus& link) {
  // The kernel follows the link, so one it would not let this user follow is refused here
  // as it would be for any other program; nothing is opened for writing yet.
  File found(::openat(Descriptor(*folder_), name.c_str(), O_PATH | O_CLOEXEC));
  if (!found.IsOpen()) {
    ThrowIfOutOfDescriptors();
    // A dangling link is itself replaced: writing through it could create a file anywhere.
    if (errno != ENOENT) return false;
    if (existing_ == Existing::Refuse) throw OutputExists();
    return OpenReplacement(nullptr);
  }
  struct stat reached {};
  if (::fstat(Descriptor(found), &reached) != 0) return false;
  const FileStatus status = ToFileStatus(reached);
  found_ = status.identity;
  if (status.kind == FileKind::Folder) {
    errno = EISDIR;
    return false;
  }
  if (!status.IsRegular()) {
    if (writeInPlace_ && PlantedBySomeoneElse(Descriptor(*folder_), link)) {
      errno = EACCES;
      return false;
    }
    return OpenInPlace(found, "", status);
  }
  if (existing_ == Existing::Refuse) throw OutputExists();
  if (::faccessat(AT_FDCWD, ProcPath(Descriptor(found)).c_str(), W_OK, AT_EACCESS) != 0) {
    return false;
  }
  // The file replaced is the one the kernel reached, in its own folder.
  const std::filesystem::path target = PathOf(Descriptor(found));
  const std::string targetName = target.filename().string();
  if (!IsNameInFolder(targetName)) return false;
  folder_ = OpenFolder(target.parent_path().string());
  if (folder_ == nullptr) {
    ThrowIfOutOfDescriptors();
    return false;
  }
  finalName_ = targetName;
  return OpenReplacement(&status);
}

// found is a FIFO, a device or a socket: name inside folder, or the file folder itself
// stands for when name is empty (reached through a link).
bool OutputFile::OpenInPlace(FileView folderView, const std::string& name,
                             const FileStatus& found) {
  const int folder = Descriptor(folderView);
  if (!writeInPlace_) {
    // A made-up out name never leads into a FIFO: it is a file in the way.
    if (existing_ == Existing::Refuse) throw OutputExists();
    return OpenReplacement(nullptr);
  }
  if (!name.empty() && PlantedBySomeoneElse(folder, found)) {
    errno = EACCES;
    return false;
  }
  if (name.empty()) {
    file_ = OpenForWriting(AT_FDCWD, ProcPath(folder).c_str(), 0);
  } else {
    file_ = OpenForWriting(folder, name.c_str(), O_NOFOLLOW);
  }
  if (!file_.IsOpen()) {
    ThrowIfOutOfDescriptors();
    return false;
  }
  // Whatever was put there while the open waited is not written to.
  struct stat opened {};
  if (::fstat(Descriptor(file_), &opened) != 0 || IdentityOf(opened) != found.identity) {
    file_.Close();
    errno = EACCES;
    return false;
  }
  direct_ = true;
  return true;
}

bool OutputFile::OpenReplacement(const FileStatus* replaced) {
  if (!OpenTemporary()) {
    ThrowIfOutOfDescriptors();
    return false;
  }
  // Only a file this user owned keeps its bits: those of a file someone else planted could
  // hand the result to them.
  finalMode_ = replaced != nullptr && replaced->owner == ::geteuid()
                   ? replaced->permissions & 0777
                   : newFileMode_ & ~CurrentUmask() & 0777;
  return true;
}

bool OutputFile::OpenTemporary() {
  if (temporary_ == Temporary::PreferUnnamed) {
    file_ = File(::openat(Descriptor(*folder_), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, kPrivateMode));
    if (file_.IsOpen()) return true;
  }
  // File systems without unnamed files get a uniquely named one, removed on any failure.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = FreshTemporaryName(finalName_);
    file_ = File(::openat(Descriptor(*folder_), name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC,
                          kPrivateMode));
    if (file_.IsOpen()) {
      temporaryName_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

File OutputFile::ReadBack() const {
  if (direct_ || !file_.IsOpen()) return {};
  // An unnamed file can be opened again only through its descriptor's entry in /proc.
  if (temporaryName_.empty()) {
    return File(::open(ProcPath(Descriptor(file_)).c_str(), O_RDONLY | O_CLOEXEC));
  }
  return File(
      ::openat(Descriptor(*folder_), temporaryName_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
}

std::string OutputFile::LinkUnderFreshName() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = FreshTemporaryName(finalName_);
    if (LinkDescriptor(Descriptor(file_), Descriptor(*folder_), name) == 0) return name;
    if (errno != EEXIST) throw InOutError::FromSystemError(errno);
  }
  throw InOutError::FromSystemError(EEXIST);
}

// The final bits come once the result has its final name: under any other name a killed
// process would leave it for others to read.
void OutputFile::GiveFinalMode() {
  // A file system that keeps no permission bits leaves the private ones, never wider.
  ::fchmod(Descriptor(file_), finalMode_);
}

// Linking fails on a name that exists, and so does a rename told not to replace: the file
// that appeared under the final name while the result was written is kept.
void OutputFile::NameWithoutReplacing() {
  const int folder = Descriptor(*folder_);
  if (temporaryName_.empty()) {
    if (LinkDescriptor(Descriptor(file_), folder, finalName_) == 0) return;
  } else {
    if (::renameat2(folder, temporaryName_.c_str(), folder, finalName_.c_str(), RENAME_NOREPLACE) ==
        0) {
      temporaryName_.clear();
      GiveFinalMode();
      return;
    }
    // Where the file system cannot rename that way, a second name and the first one gone.
    if ((errno == EINVAL || errno == ENOSYS) &&
        ::linkat(folder, temporaryName_.c_str(), folder, finalName_.c_str(), 0) == 0) {
      ::unlinkat(folder, temporaryName_.c_str(), 0);
      temporaryName_.clear();
      GiveFinalMode();
      return;
    }
  }
  if (errno == EEXIST) throw OutputExists();
  throw InOutError::FromSystemError(errno);
}

void OutputFile::NameReplacing() {
  const int folder = Descriptor(*folder_);
  // Nothing was there to replace: the unnamed result takes the name in one step, and a
  // crash leaves nothing of it anywhere else.
  if (LinksDirectly()) {
    if (LinkDescriptor(Descriptor(file_), folder, finalName_) == 0) return;
    if (errno != EEXIST) throw InOutError::FromSystemError(errno);
    ::fchmod(Descriptor(file_), kPrivateMode);
  }
  // Linux cannot link a file over another: a fresh name first, then the rename.
  if (temporaryName_.empty()) temporaryName_ = LinkUnderFreshName();
  if (::renameat(folder, temporaryName_.c_str(), folder, finalName_.c_str()) != 0) {
    throw InOutError::FromSystemError(errno);
  }
  temporaryName_.clear();
  GiveFinalMode();
}

void OutputFile::Commit() {
  if (direct_) {
    committed_ = true;
    if (::close(static_cast<int>(file_.Release())) != 0 && errno != EINTR)
      throw InOutError::FromSystemError(errno);
    return;
  }
  if (batch_ != nullptr) {
    batch_->Take(*this);
    return;
  }
  try {
    Name(false);
  } catch (...) {
    // A result that cannot be named goes at once, not when its owner is done with it.
    Discard();
    throw;
  }
  file_.Close();
  if (folderSyncs_ != nullptr) {
    folderSyncs_->Add(folder_);
    return;
  }
  // The name itself lives in the folder; some file systems cannot flush a folder at all.
  if (::fsync(Descriptor(*folder_)) != 0 && errno != EINVAL)
    throw InOutError::FromSystemError(errno);
}

bool OutputFile::LinksDirectly() const noexcept {
  return temporaryName_.empty() && (existing_ == Existing::Refuse || !found_);
}

void OutputFile::GiveModeBeforeNaming() {
  // Linked straight under the final name, the result has no other name at any moment: its
  // bits can be flushed with its bytes.
  if (LinksDirectly() && !modeGiven_) {
    GiveFinalMode();
    modeGiven_ = true;
  }
}

void OutputFile::Name(bool durable) {
  GiveModeBeforeNaming();
  if (!durable && ::fsync(Descriptor(file_)) != 0) throw InOutError::FromSystemError(errno);
  if (beforeNaming_) beforeNaming_();
  if (existing_ == Existing::Refuse) {
    NameWithoutReplacing();
  } else {
    NameReplacing();
  }
  committed_ = true;
}

}  // namespace norvane::platform
