#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/commit_batch.h"
#include "platform/errors.h"
#include "platform/folder_walk.h"
#include "platform/output_file.h"
#include "platform/random_bytes.h"
#include "platform/windows_calls.h"

// The Windows form of the result writer. The temporary file is made in OUT's folder, open to
// nobody else (no sharing), and marked delete-pending at once: the system removes it when its
// last handle closes, a killed process included, so nothing is left behind as with an unnamed
// file. Commit flushes it, takes the mark off, and renames it by its handle to the final name:
// without ReplaceIfExists the rename itself refuses a name that exists (no race can slip
// past), with it the old file is replaced in one step. OUT is never missing nor partial.
namespace norvane::platform {

using windows::AsHandle;
using windows::AsNative;

namespace {

constexpr DWORD kNoSharing = 0;
// Windows 10 1607's class of the rename with flags; mingw-w64 names it only for later targets.
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

bool MarkForDeletion(HANDLE file, bool deleted) noexcept {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleted ? TRUE : FALSE;
  return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

// false with errno set; the rename fails with ERROR_ALREADY_EXISTS when replace is off. The
// POSIX form of the rename (Windows 10 1607 on, NTFS) replaces a file that others still hold
// open, as a file rewritten in place is while its lock is held; where the system has no such
// form, the classic rename is the one left.
bool RenameByHandle(HANDLE file, const std::wstring& target, bool replace) {
  const std::size_t nameBytes = target.size() * sizeof(wchar_t);
  std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  std::copy(target.begin(), target.end(), rename->FileName);
  const auto size = static_cast<DWORD>(buffer.size());
  rename->Flags =
      FILE_RENAME_FLAG_POSIX_SEMANTICS | (replace ? FILE_RENAME_FLAG_REPLACE_IF_EXISTS : 0);
  if (::SetFileInformationByHandle(file, kFileRenameInfoEx, rename, size)) return true;
  const DWORD error = ::GetLastError();
  if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
      error != ERROR_INVALID_FUNCTION)
    return windows::FailWithLastError();
  rename->Flags = 0;
  rename->ReplaceIfExists = replace ? TRUE : FALSE;
  if (::SetFileInformationByHandle(file, FileRenameInfo, rename, size)) return true;
  return windows::FailWithLastError();
}

std::string TemporaryName(const std::string& finalName) {
  std::uint8_t random[6];
  FillRandomBytes(random, sizeof random);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = "." + finalName + ".norvane-";
  for (std::uint8_t byte : random) {
    name += kHex[byte >> 4];
    name += kHex[byte & 15];
  }
  return name + ".tmp";
}

std::pair<std::string, std::string> SplitFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return {std::string(), path};
  if (slash == 0 || (slash == 2 && path[1] == ':'))
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

OutputFile::~OutputFile() {
  if (!committed_) Discard();
}

bool OutputFile::Open(const std::string& path) {
  const auto [folder, name] = SplitFolder(path);
  if (name.empty()) {
    errno = EISDIR;
    return false;
  }
  std::shared_ptr<const File> opened = OpenFolder(folder);
  if (opened == nullptr) {
    if (errno == EMFILE) windows::ThrowInOut(errno);
    return false;
  }
  return Open(std::move(opened), name);
}

bool OutputFile::OpenBeside(const FolderEntry& in, const std::string& path) {
  return Open(in.folder, SplitFolder(path).second);
}

bool OutputFile::Open(std::shared_ptr<const File> folder, const std::string& name) {
  folder_ = std::move(folder);
  finalName_ = name;
  FileStatus found;
  if (StatusInFolder(*folder_, name, found)) {
    if (found.kind == FileKind::Link) return OpenThroughLink(name, found);
    if (found.kind == FileKind::Folder) {
      errno = EISDIR;
      return false;
    }
    if (found.kind == FileKind::Device || found.kind == FileKind::Fifo) {
      if (writeInPlace_) return OpenInPlace(*folder_, name, found);
      errno = EACCES;
      return false;
    }
    return OpenReplacement(&found);
  }
  if (errno != ENOENT) return false;
  return OpenReplacement(nullptr);
}

// A reparse point at the name (a symbolic link, a junction) is followed to the file it names,
// which the result then replaces; the link stays. Refused when the walk asked for that.
bool OutputFile::OpenThroughLink(const std::string& name, const FileStatus& /*link*/) {
  if (!followLink_) {
    errno = ELOOP;
    return false;
  }
  const std::wstring linkPath = windows::PathOf(*folder_) + L"\\" + windows::Wide(name);
  const File target(
      AsNative(::CreateFileW(linkPath.c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
  if (!target.IsOpen()) {
    // A link to nothing yet: the result is made where it points only on POSIX; here the
    // link's target cannot be known without opening it, so the name is refused.
    windows::FailWithLastError();
    return false;
  }
  const std::string targetPath = windows::Utf8(windows::PathOf(target));
  followLink_ = false;  // one step: a link to a link is not followed further
  return Open(targetPath);
}

bool OutputFile::OpenInPlace(FileView /*folder*/, const std::string& name,
                             const FileStatus& /*found*/) {
  const std::wstring path = windows::PathOf(*folder_) + L"\\" + windows::Wide(name);
  file_ =
      File(AsNative(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr)));
  if (!file_.IsOpen()) return windows::FailWithLastError();
  direct_ = true;
  return true;
}

bool OutputFile::OpenReplacement(const FileStatus* replaced) {
  if (replaced != nullptr) {
    if (existing_ == Existing::Refuse) throw OutputExists();
    found_ = replaced->identity;
    // A read-only file cannot be renamed over, as a file this user may not write is kept on
    // POSIX.
    if ((replaced->permissions & 0222) == 0) {
      errno = EACCES;
      return false;
    }
  }
  return OpenTemporary();
}

bool OutputFile::OpenTemporary() {
  temporaryName_ = TemporaryName(finalName_);
  const std::wstring path = windows::PathOf(*folder_) + L"\\" + windows::Wide(temporaryName_);
  file_ = File(
      AsNative(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC,
                             kNoSharing, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr)));
  if (!file_.IsOpen()) {
    const DWORD error = ::GetLastError();
    errno = windows::ErrnoOf(error);
    if (errno == EMFILE) windows::ThrowInOut(errno);
    return false;
  }
  // Where the mark cannot be set, or a named temporary was asked for, the file keeps its
  // name until it is renamed or discarded by name.
  if (temporary_ == Temporary::PreferUnnamed && MarkForDeletion(AsHandle(file_), true))
    temporaryName_.clear();
  return true;
}

bool OutputFile::Replaces(const FileIdentity& identity) const noexcept {
  return found_.has_value() && *found_ == identity;
}

File OutputFile::ReadBack() const {
  if (direct_) return File();
  HANDLE copy = nullptr;
  if (!::DuplicateHandle(::GetCurrentProcess(), AsHandle(file_), ::GetCurrentProcess(), &copy, 0,
                         FALSE, DUPLICATE_SAME_ACCESS))
    return File();
  File reader(AsNative(copy));
  // The copy shares the writer's position; the writing is done when the result is read back.
  RewindToStart(reader);
  return reader;
}

void OutputFile::Commit() {
  if (direct_) {
    // A device or a pipe has nothing to flush or name.
    committed_ = true;
    file_.Close();
    return;
  }
  if (batch_ != nullptr) {
    batch_->Take(*this);
    return;
  }
  Name(true);
}

void OutputFile::Name(bool durable) {
  if (durable && !::FlushFileBuffers(AsHandle(file_)))
    throw InOutError::FromOutputSystemError(windows::ErrnoOf(::GetLastError()));
  if (beforeNaming_) beforeNaming_();
  const HANDLE handle = AsHandle(file_);
  const bool wasMarked = temporaryName_.empty();
  if (wasMarked && !MarkForDeletion(handle, false))
    throw InOutError::FromOutputSystemError(windows::ErrnoOf(::GetLastError()));
  const std::wstring target = windows::PathOf(*folder_) + L"\\" + windows::Wide(finalName_);
  if (!RenameByHandle(handle, target, existing_ == Existing::Replace)) {
    const int error = errno;
    if (wasMarked) MarkForDeletion(handle, true);
    if (error == EEXIST) throw OutputExists();
    throw InOutError::FromOutputSystemError(error);
  }
  temporaryName_.clear();
  committed_ = true;
  file_.Close();
  if (folderSyncs_ != nullptr) {
    folderSyncs_->Add(folder_);
  } else {
    FolderSyncs syncs;
    syncs.Add(folder_);
    syncs.Sync();
  }
}

void OutputFile::Discard() noexcept {
  if (!file_.IsOpen() || direct_) return;
  if (!temporaryName_.empty()) MarkForDeletion(AsHandle(file_), true);
  file_.Close();  // the last handle of a delete-pending file: the system removes it
}

}  // namespace norvane::platform
