#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/errors.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

using windows::AsHandle;
using windows::AsNative;
using windows::FailWithLastError;

// The streams by their C numbers, which windows::AsHandle turns into the streams' handles.
FileView StandardInput() noexcept {
  return FileView(0);
}

FileView StandardOutput() noexcept {
  return FileView(1);
}

FileView StandardError() noexcept {
  return FileView(2);
}

void File::Close() noexcept {
  if (native_ != kClosed) ::CloseHandle(AsHandle(View()));
  native_ = kClosed;
}

namespace {

// One call moves at most this much; a larger request is split.
constexpr std::size_t kLargestCall = 1u << 30;

DWORD CallSize(std::size_t size) noexcept {
  return static_cast<DWORD>(size < kLargestCall ? size : kLargestCall);
}

}  // namespace

std::string ResolveAgainst(const std::string& baseFolder, const std::string& name) {
  const std::filesystem::path path(windows::Wide(name));
  if (baseFolder.empty() || path.is_absolute()) return name;
  return windows::Utf8((std::filesystem::path(windows::Wide(baseFolder)) / path).wstring());
}

bool windows::RetryAfterAbort(DWORD error) {
  if (error != ERROR_OPERATION_ABORTED) return false;
  ThrowIfInterrupted();
  return true;
}

std::size_t ReadFully(FileView file, void* data, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  if (windows::IsConsole(AsHandle(file))) {
    while (done < size) {
      const std::optional<std::size_t> got =
          windows::ReadConsoleUtf8(AsHandle(file), bytes + done, size - done);
      if (!got) ThrowIfInterrupted();
      if (!got || *got == 0) break;
      done += *got;
    }
    return done;
  }
  // A pipe delivers what its writer wrote, often less than asked; only a read of nothing, or
  // the writer gone, is the end.
  while (done < size) {
    DWORD got = 0;
    if (::ReadFile(AsHandle(file), bytes + done, CallSize(size - done), &got, nullptr)) {
      if (got == 0) {
        // A console read that Ctrl-C ended gives nothing, like the end of the input.
        ThrowIfInterrupted();
        break;
      }
      done += got;
      continue;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;
    if (!windows::RetryAfterAbort(error)) windows::ThrowInOut(windows::ErrnoOf(error));
  }
  return done;
}

std::optional<std::size_t> ReadOnce(FileView file, void* data, std::size_t size) {
  if (windows::IsConsole(AsHandle(file)))
    return windows::ReadConsoleUtf8(AsHandle(file), data, size);
  DWORD got = 0;
  if (::ReadFile(AsHandle(file), data, CallSize(size), &got, nullptr)) return got;
  const DWORD error = ::GetLastError();
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  if (error == ERROR_OPERATION_ABORTED) return std::nullopt;
  windows::ThrowInOut(windows::ErrnoOf(error));
}

std::size_t ReadAt(FileView file, void* data, std::size_t size, std::uint64_t offset) {
  // A read at an offset moves a synchronous handle's position on Windows; it is put back.
  LARGE_INTEGER position{};
  const LARGE_INTEGER none{};
  if (!::SetFilePointerEx(AsHandle(file), none, &position, FILE_CURRENT))
    windows::ThrowInOut(windows::ErrnoOf(::GetLastError()));
  auto* bytes = static_cast<std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED at{};
    const std::uint64_t where = offset + done;
    at.Offset = static_cast<DWORD>(where);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD got = 0;
    if (!::ReadFile(AsHandle(file), bytes + done, CallSize(size - done), &got, &at)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      if (error == ERROR_OPERATION_ABORTED) continue;
      windows::ThrowInOut(windows::ErrnoOf(error));
    }
    if (got == 0) break;
    done += got;
  }
  ::SetFilePointerEx(AsHandle(file), position, nullptr, FILE_BEGIN);
  return done;
}

void WriteFully(FileView file, const void* data, std::size_t size) {
  if (windows::IsConsole(AsHandle(file)))
    return windows::WriteConsoleUtf8(AsHandle(file), data, size);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    if (!::WriteFile(AsHandle(file), bytes + done, CallSize(size - done), &put, nullptr)) {
      const DWORD error = ::GetLastError();
      if (!windows::RetryAfterAbort(error)) windows::ThrowInOut(windows::ErrnoOf(error));
      continue;
    }
    if (put == 0) windows::ThrowDiskFull();
    done += put;
  }
}

void RewindToStart(FileView file) {
  LARGE_INTEGER start{};
  if (!::SetFilePointerEx(AsHandle(file), start, nullptr, FILE_BEGIN))
    windows::ThrowInOut(windows::ErrnoOf(::GetLastError()));
}

std::wstring windows::PathOf(FileView file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(AsHandle(file), path.data(),
                                                     static_cast<DWORD>(path.size()), 0);
    if (length == 0) ThrowInOut(ErrnoOf(::GetLastError()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length + 1);
  }
}

bool windows::StatusOfHandle(HANDLE handle, FileStatus& status) noexcept {
  status = FileStatus{};
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      status.kind = FileKind::Device;
      return true;
    case FILE_TYPE_PIPE:
      status.kind = FileKind::Fifo;
      return true;
    case FILE_TYPE_DISK:
      break;
    default:
      if (::GetLastError() != NO_ERROR) return FailWithLastError();
      status.kind = FileKind::Other;
      return true;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return FailWithLastError();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    status.kind = FileKind::Link;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    status.kind = FileKind::Folder;
  } else {
    status.kind = FileKind::Regular;
  }
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.identity.device = info.dwVolumeSerialNumber;
  status.identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  // Windows keeps access lists, not modes; a read-only file reads as one nobody may write.
  status.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  status.links = info.nNumberOfLinks;
  // File times count 100 ns steps from 1601; the status counts from 1970.
  constexpr std::uint64_t kStepsTo1970 = 116444736000000000ull;
  const std::uint64_t steps = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                              info.ftLastWriteTime.dwLowDateTime;
  const std::int64_t since1970 = static_cast<std::int64_t>(steps - kStepsTo1970);
  status.modifiedSeconds = since1970 / 10000000;
  status.modifiedNanoseconds = (since1970 % 10000000) * 100;
  return true;
}

FileStatus StatusOf(FileView file) {
  FileStatus status;
  if (!windows::StatusOfHandle(AsHandle(file), status)) windows::ThrowInOut(errno);
  return status;
}

bool StatusOf(FileView file, FileStatus& status) noexcept {
  return windows::StatusOfHandle(AsHandle(file), status);
}

bool windows::StatusOfWidePath(const std::wstring& path, FileStatus& status,
                               bool followLink) noexcept {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FailWithLastError();
  const bool known = windows::StatusOfHandle(handle, status);
  ::CloseHandle(handle);
  return known;
}

bool StatusOfPath(const std::string& path, FileStatus& status, bool followLink) noexcept {
  try {
    return windows::StatusOfWidePath(windows::Wide(path), status, followLink);
  } catch (...) {
    errno = ENOMEM;
    return false;
  }
}

// The console is the one terminal; it is known by its names alone, so a named pipe at path is
// never opened (which would take an instance from its server).
bool IsTerminalDevice(const std::string& path) noexcept {
  std::string name = path;
  if (name.starts_with("\\\\.\\")) name.erase(0, 4);
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name == "CON" || name == "CONIN$" || name == "CONOUT$";
}

bool NamesSameFile(const std::string& path, const FileIdentity& identity) noexcept {
  FileStatus status;
  return StatusOfPath(path, status) && status.identity == identity;
}

// Windows has no umask: a new file gets the access list its folder passes on.
std::uint32_t CurrentUmask() noexcept {
  return 0;
}

UmaskForTheRun::UmaskForTheRun() noexcept {}
UmaskForTheRun::~UmaskForTheRun() {}

namespace {

// Reading, while others may read, write, rename or delete the file, as a POSIX reader lets
// them; the backup flag opens a folder, so that it is told apart from a missing file.
HANDLE OpenForReading(const std::wstring& path, DWORD flags) noexcept {
  return ::CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// A process out of handles or memory learns nothing about the file from a failed open.
bool FailedForLackOfResources(DWORD error) {
  errno = windows::ErrnoOf(error);
  if (errno == EMFILE || errno == ENOMEM) windows::ThrowInOut(errno);
  return false;
}

}  // namespace

bool InputFile::Open(const std::string& path, bool regularOnly) {
  File file(AsNative(OpenForReading(windows::Wide(path), FILE_FLAG_SEQUENTIAL_SCAN)));
  if (!file.IsOpen()) return FailedForLackOfResources(::GetLastError());
  FileStatus status;
  if (!windows::StatusOfHandle(AsHandle(file), status)) return false;
  if (status.kind == FileKind::Folder) {
    errno = EISDIR;
    return false;
  }
  if (regularOnly && !status.IsRegular()) return false;
  file_ = std::move(file);
  status_ = status;
  return true;
}

bool InputFile::Open(const FolderEntry& entry) {
  // Relative to the walk's folder by its path there, never through a reparse point: what
  // is opened is checked against the identity the walk saw before a byte is read.
  const std::wstring path = windows::PathOf(*entry.folder) + L"\\" + windows::Wide(entry.name);
  File file(
      AsNative(OpenForReading(path, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT)));
  if (!file.IsOpen()) return FailedForLackOfResources(::GetLastError());
  FileStatus status;
  if (!windows::StatusOfHandle(AsHandle(file), status)) return false;
  if (!status.IsRegular() || status.identity != entry.identity) {
    errno = kEntryChanged;
    return false;
  }
  file_ = std::move(file);
  status_ = status;
  return true;
}

}  // namespace norvane::platform
