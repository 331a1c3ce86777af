#include "app/commands/errors.h"

#include <cerrno>
#include <cstring>

namespace norvane {

InOutError InOutError::FromOutputSystemError(int errorNumber) {
  InOutError error = FromSystemError(errorNumber);
  error.onOutput_ = true;
  return error;
}

InOutError InOutError::FromSystemError(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return InOutError("File not found", errorNumber);
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
      return InOutError("Invalid filename", errorNumber);
    case EMFILE:
    case ENFILE:
      return InOutError("Too many open files", errorNumber);
    case EACCES:
    case EPERM:
    case EROFS:
      return InOutError("File access denied", errorNumber);
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      // A file that cannot grow any further, whether the medium, the quota or a size limit
      // stops it, is what users know as a full disk.
      return InOutError("Disk full", errorNumber);
    default:
      return InOutError("I/O error " + std::to_string(errorNumber), errorNumber);
  }
}

InOutError InOutError::ReadBeyondEndOfFile() {
  return InOutError("Read beyond end of file", 0);
}

InOutError InOutError::DiskFull() {
  return InOutError("Disk full", 0);
}

std::string InOutError::SystemReason() const {
  return systemErrorNumber_ == 0 ? std::string() : std::string(std::strerror(systemErrorNumber_));
}

OutputExists::OutputExists() : Exception("The out file exists") {}

ListIndexError::ListIndexError(int index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {}

OperationCancelled::OperationCancelled() : Exception("Operation cancelled") {}

}  // namespace norvane
