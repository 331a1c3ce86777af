#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace norvane {

namespace {

ErrorCode CodeOfErrno(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return ErrorCode::FileNotFound;
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
      return ErrorCode::InvalidFilename;
    case EMFILE:
    case ENFILE:
      return ErrorCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorCode::FileAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      // A file that cannot grow any further, whether the medium, the quota or a size limit
      // stops it, is what users know as a full disk.
      return ErrorCode::DiskFull;
    default:
      return ErrorCode::IoError;
  }
}

}  // namespace

InOutError InOutError::FromSystemError(int errorNumber) {
  return InOutError(CodeOfErrno(errorNumber), errorNumber);
}

std::string InOutError::SystemReason() const {
  return systemErrorNumber_ == 0 ? std::string() : std::string(std::strerror(systemErrorNumber_));
}

}  // namespace norvane
