#include "platform/errors.h"
#include "platform/windows_calls.h"

namespace norvane {

namespace {

// The number is an errno value here too: the platform calls turn GetLastError into the one
// the POSIX forms would give (windows::ErrnoOf), so every layer tells causes apart one way
// and "I/O error <n>" names the same n on both systems. The code comes from the Windows
// error that stands for it.
ErrorCode CodeOfWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ErrorCode::FileNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_PATHNAME:
    case ERROR_CANT_RESOLVE_FILENAME:
      return ErrorCode::InvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrorCode::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_WRITE_PROTECT:
      return ErrorCode::FileAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
    case platform::windows::kDiskQuotaExceeded:
      return ErrorCode::DiskFull;
    default:
      return ErrorCode::IoError;
  }
}

}  // namespace

InOutError InOutError::FromSystemError(int errorNumber) {
  return InOutError(CodeOfWindowsError(platform::windows::WindowsErrorOf(errorNumber)),
                    errorNumber);
}

// The system's own words ("Access is denied"), in UTF-8 whatever the console's code page.
std::string InOutError::SystemReason() const {
  if (systemErrorNumber_ == 0) return std::string();
  return platform::windows::SystemWords(systemErrorNumber_);
}

}  // namespace norvane
