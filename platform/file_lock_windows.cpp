#include "platform/file_lock.h"
#include "platform/replace_while_open.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

// The volume flag of the POSIX rename; mingw-w64 does not name it.
constexpr DWORD kSupportsPosixRename = 0x00000400;

}  // namespace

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

// Asked of the volume, not tried: a rename that fails because the old file is open would
// have to be tried again after closing it, and a volume that cannot tell is taken as one
// without the POSIX rename (the old file is then closed a moment earlier than it needs to be).
bool ReplacesWhileOpen(FileView file) noexcept {
  DWORD flags = 0;
  if (!::GetVolumeInformationByHandleW(windows::AsHandle(file), nullptr, 0, nullptr, nullptr,
                                       &flags, nullptr, 0))
    return false;
  return (flags & kSupportsPosixRename) != 0;
}

}  // namespace norvane::platform
