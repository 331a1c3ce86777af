#include <cerrno>

#include "platform/errors.h"
#include "platform/give_back.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

// A file on disk moves its pointer back. Nothing else can take bytes back: Windows has no
// dup2 to put a pipe in place of a handle's value, so there is never a relay to start.
void GiveBack(FileView file, std::string_view bytes, const RunBeside&) {
  if (bytes.empty()) return;
  const HANDLE handle = windows::AsHandle(file);
  LARGE_INTEGER back{};
  back.QuadPart = -static_cast<LONGLONG>(bytes.size());
  if (::GetFileType(handle) == FILE_TYPE_DISK &&
      ::SetFilePointerEx(handle, back, nullptr, FILE_CURRENT))
    return;
  throw InOutError::FromSystemError(ENOTSUP);
}

void EndGiveBackRelays() noexcept {}

}  // namespace norvane::platform
