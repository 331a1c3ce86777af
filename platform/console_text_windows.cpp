#include <algorithm>
#include <mutex>
#include <string>

#include "platform/windows_calls.h"

// The console speaks UTF-16 through its wide calls whatever its code page, while the program
// reads and writes UTF-8: a passphrase typed as "café" must reach the key as the same bytes
// as on Linux, not in the console's OEM code page.
namespace norvane::platform::windows {

namespace {

// What one console line gave beyond what its reader asked for, handed out next. It may be a
// passphrase, so it is wiped as it goes.
std::mutex pendingMutex;
std::string pending;

void Wipe(std::wstring& text) noexcept {
  ::SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
}

void Wipe(std::string& text) noexcept {
  ::SecureZeroMemory(text.data(), text.size());
}

}  // namespace

bool IsConsole(HANDLE handle) noexcept {
  DWORD mode = 0;
  return ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

std::optional<std::size_t> ReadConsoleUtf8(HANDLE console, void* data, std::size_t size) {
  const std::lock_guard lock(pendingMutex);
  if (pending.empty()) {
    std::wstring line(4096, L'\0');
    DWORD got = 0;
    if (!::ReadConsoleW(console, line.data(), static_cast<DWORD>(line.size()), &got, nullptr)) {
      const DWORD error = ::GetLastError();
      Wipe(line);
      if (error == ERROR_OPERATION_ABORTED) return std::nullopt;
      ThrowInOut(ErrnoOf(error));
    }
    // Ctrl-C ends the read with nothing in it; Ctrl-Z at the start of a line is a console's
    // end of input.
    if (got == 0) return std::nullopt;
    line.resize(got);
    // A console line ends in CR LF where a terminal gives LF alone.
    if (line.ends_with(L"\r\n")) line.erase(line.size() - 2, 1);
    const bool end = line[0] == L'\x1a';
    if (!end) pending = Utf8(line);
    Wipe(line);
    if (end) return 0;
  }
  const std::size_t count = std::min(size, pending.size());
  std::copy_n(pending.data(), count, static_cast<char*>(data));
  ::SecureZeroMemory(pending.data(), count);
  pending.erase(0, count);
  if (pending.empty()) Wipe(pending);
  return count;
}

void WriteConsoleUtf8(HANDLE console, const void* data, std::size_t size) noexcept {
  try {
    std::wstring text = Wide(std::string(static_cast<const char*>(data), size));
    DWORD written = 0;
    ::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } catch (...) {
  }
}

}  // namespace norvane::platform::windows
