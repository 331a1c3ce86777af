#pragma once

// What the Windows forms of platform/ share, and nothing above platform/ includes: names as
// the wide strings the system takes, its error codes as the <cerrno> values the callers tell
// causes apart by, and handles as the NativeHandle the headers carry.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "platform/file.h"

namespace norvane::platform::windows {

// The program's names are UTF-8 (the manifest makes them so from the command line); the wide
// calls take them whatever code page the machine would give a narrow call.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// Not among mingw-w64's names.
inline constexpr DWORD kDiskQuotaExceeded = 1295;

// The <cerrno> value that the POSIX forms would have set for the same cause.
int ErrnoOf(DWORD error) noexcept;
// The Windows code that stands for errorNumber, and the system's own words for it ("Access
// is denied"): the reason a message names where the POSIX forms give strerror's.
DWORD WindowsErrorOf(int errorNumber) noexcept;
std::string SystemWords(int errorNumber);
// errno set from GetLastError(); returns false, the value the failing calls give back.
bool FailWithLastError() noexcept;

// The InOutError of errorNumber, and the "Disk full" of a write that stopped short.
[[noreturn]] void ThrowInOut(int errorNumber);
[[noreturn]] void ThrowDiskFull();

// A read or write that a cancel broke (CancelSynchronousIo) raises OperationCancelled when the
// front end's flag is up; true when the call is to be made again.
bool RetryAfterAbort(DWORD error);

// Where the open file or folder is now, as \\?\C:\... (a renamed folder is followed); names
// inside a walked folder are opened below it, since Win32 opens nothing relative to a handle.
// A folder the walk holds cannot be renamed meanwhile: it is open without FILE_SHARE_DELETE.
std::wstring PathOf(FileView file);

// The console in and out in UTF-8 (console_text_windows.cpp). A read gives at most size
// bytes of the line typed, 0 at Ctrl-Z, nothing when Ctrl-C broke it; a write shows the text.
bool IsConsole(HANDLE handle) noexcept;
std::optional<std::size_t> ReadConsoleUtf8(HANDLE console, void* data, std::size_t size);
void WriteConsoleUtf8(HANDLE console, const void* data, std::size_t size) noexcept;

// The status of an open handle, false with errno set.
bool StatusOfHandle(HANDLE handle, FileStatus& status) noexcept;
// The status of the file at path, opened for its attributes only (nothing is read and no other
// opener is kept out; folders need the backup flag to be opened at all), the link itself
// unless followLink. False with errno set when it cannot be opened.
bool StatusOfWidePath(const std::wstring& path, FileStatus& status, bool followLink) noexcept;

// The command line's code still names the standard streams by the C runtime's numbers 0, 1
// and 2. No handle has those values (handles are multiples of four, and 0 is none), so they
// stand for the streams' handles, whichever those are at the time.
inline HANDLE AsHandle(FileView file) noexcept {
  switch (file.Native()) {
    case 0:
      return ::GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return ::GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
      return ::GetStdHandle(STD_ERROR_HANDLE);
    default:
      return reinterpret_cast<HANDLE>(file.Native());
  }
}
inline NativeHandle AsNative(HANDLE handle) noexcept {
  return reinterpret_cast<NativeHandle>(handle);
}

}  // namespace norvane::platform::windows
