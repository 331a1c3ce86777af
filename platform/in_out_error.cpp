/*
 * Builds input and output errors around an errno value, and tells from that value whether only a
 * write could have failed so.
 */
#include "platform/errors.h"

#include <cerrno>

namespace norvane {

// Only IoError carries the number as message text, so errno 5 gives the one argument "5"; other
// codes get an empty list.
InOutError::InOutError(ErrorCode code, int systemErrorNumber)
    : Exception(code, code == ErrorCode::IoError
                          ? std::vector<std::string>{std::to_string(systemErrorNumber)}
                          : std::vector<std::string>{}),
      systemErrorNumber_(systemErrorNumber) {}

InOutError InOutError::FromOutputSystemError(int errorNumber) {
  InOutError error = FromSystemError(errorNumber);
  error.onOutput_ = true;
  return error;
}

InOutError InOutError::ReadBeyondEndOfFile() {
  return InOutError(ErrorCode::ReadBeyondEndOfFile, 0);
}

InOutError InOutError::DiskFull() {
  return InOutError(ErrorCode::DiskFull, 0);
}

bool InOutError::OnlyWritingGives() const noexcept {
  switch (systemErrorNumber_) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT.
    case EDQUOT:
#endif
    case EFBIG:
    case EROFS:
    case EPIPE:
      return true;
    default:
      return false;
  }
}

}  // namespace norvane
