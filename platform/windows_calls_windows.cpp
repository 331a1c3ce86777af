/*
 * Converts names between UTF-8 and UTF-16, and Windows error codes to errno values and back. After
 * a failed system call FailWithLastError leaves an errno for the caller; from such a number
 * SystemWords finds a Windows code again and asks the system for its text. Both directions search
 * one table from the top, so the order of its rows decides which code speaks for an errno that
 * several share.
 */
#include "platform/windows_calls.h"

#include <cerrno>

#include "platform/errors.h"

namespace norvane::platform::windows {

// The first call, given no buffer, returns the length in wide units; the second fills the string.
// An empty name returns early, since the system call fails on a size of 0.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Measured first as in Wide, because the counts differ: a key emoji is two wide units but four
  // bytes.
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

namespace {

// One table for both ways: the first row of a Windows code gives its errno, and the first row
// of an errno the Windows code whose words name it.
struct ErrorPair {
  DWORD windows;
  int posix;
};
// ERROR_TOO_MANY_OPEN_FILES has two rows: ErrnoOf stops at the first and gives EMFILE, while the
// second lets WindowsErrorOf find a code for ENFILE.
constexpr ErrorPair kErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_INVALID_NAME, ENOTDIR},
    {ERROR_BAD_PATHNAME, ENOTDIR},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
    {ERROR_CANT_ACCESS_FILE, ELOOP},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_TOO_MANY_OPEN_FILES, ENFILE},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_PRIVILEGE_NOT_HELD, EPERM},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {kDiskQuotaExceeded, EDQUOT},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_OPERATION_ABORTED, EINTR},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_NOT_SUPPORTED, ENOTSUP},
    {ERROR_INVALID_FUNCTION, ENOTSUP},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_CRC, EIO},
    {ERROR_BUSY, EBUSY},
};

}  // namespace

int ErrnoOf(DWORD error) noexcept {
  for (const ErrorPair& pair : kErrors)
    if (pair.windows == error) return pair.posix;
  return EIO;
}

DWORD WindowsErrorOf(int errorNumber) noexcept {
  for (const ErrorPair& pair : kErrors)
    if (pair.posix == errorNumber) return pair.windows;
  return ERROR_GEN_FAILURE;
}

std::string SystemWords(int errorNumber) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast; LocalFree
  // releases it once words holds a copy. Inserts are ignored because none are passed.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, WindowsErrorOf(errorNumber), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text, length);
  ::LocalFree(text);
  // The system ends its sentences with a full stop and a line break; the program's messages
  // put the reason after a colon, as strerror's words are.
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                            words.back() == L' ' || words.back() == L'.'))
    words.pop_back();
  if (words.empty()) return "I/O error " + std::to_string(errorNumber);
  return Utf8(words);
}

void ThrowInOut(int errorNumber) {
  throw InOutError::FromSystemError(errorNumber);
}

void ThrowDiskFull() {
  throw InOutError::DiskFull();
}

bool FailWithLastError() noexcept {
  // The code is fetched before anything else runs, since another system call could replace it.
  errno = ErrnoOf(::GetLastError());
  return false;
}

}  // namespace norvane::platform::windows
