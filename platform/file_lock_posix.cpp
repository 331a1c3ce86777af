#include <sys/file.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/file_posix.h"

namespace norvane::platform {

bool TryLockForRewrite(FileView file) {
  // flock, not fcntl's locks: those belong to the process, so threads of one run would not
  // exclude each other, and any close of the file by the process would drop them.
  while (::flock(Descriptor(file), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) throw InOutError::FromSystemError(errno);
  }
  return true;
}

}  // namespace norvane::platform
