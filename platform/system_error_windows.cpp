#include <windows.h>

#include "platform/errors.h"

namespace norvane {

namespace {

// GetLastError's numbers onto the codes the POSIX form gives for the same failures.
ErrorCode CodeOfWindowsError(int errorNumber) {
  switch (static_cast<DWORD>(errorNumber)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ErrorCode::FileNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_PATHNAME:
      return ErrorCode::InvalidFilename;
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrorCode::TooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return ErrorCode::FileAccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return ErrorCode::DiskFull;
    default:
      return ErrorCode::IoError;
  }
}

}  // namespace

InOutError InOutError::FromSystemError(int errorNumber) {
  return InOutError(CodeOfWindowsError(errorNumber), errorNumber);
}

std::string InOutError::SystemReason() const {
  if (systemErrorNumber_ == 0) return std::string();
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(systemErrorNumber_), 0, reinterpret_cast<char*>(&text), 0,
      nullptr);
  std::string reason(text != nullptr ? text : "", length);
  ::LocalFree(text);
  // The system ends its words with a line break (and often a full stop): a reason goes into
  // a line of its own.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason;
}

}  // namespace norvane
