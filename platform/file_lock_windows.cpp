#include "platform/file_lock.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

// LockFileEx belongs to the handle, as the header asks. Windows locks are mandatory for the
// range, not advisory: another program's reads of a rewritten file wait or fail meanwhile,
// which only makes the rewrite safer. The whole file is locked, as far as a file can reach.
bool TryLockForRewrite(FileView file) {
  OVERLAPPED start{};
  if (::LockFileEx(windows::AsHandle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                   MAXDWORD, MAXDWORD, &start))
    return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return false;
  windows::ThrowInOut(windows::ErrnoOf(error));
}

}  // namespace norvane::platform
