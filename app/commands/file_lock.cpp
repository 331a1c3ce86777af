#include "app/commands/file_lock.h"

#include <sys/file.h>

#include <cerrno>

#include "app/commands/errors.h"

namespace norvane {

FileInUse::FileInUse() : Exception(ErrorCode::FileInUse) {}

void LockForRewrite(int fd) {
  // flock belongs to the open file, not the process: two threads of one run that opened the
  // file each on its own exclude each other too.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw FileInUse();
    if (errno != EINTR) throw InOutError::FromSystemError(errno);
  }
}

}  // namespace norvane
