#include <aclapi.h>

#include <cerrno>

#include "platform/kept_attributes.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

// What a Windows file keeps of its own is its access list: the rewritten file gets the
// original's, whether it was set on the file or passed on by its folder, instead of the one
// its folder passes on to a new file. Its owner is this user, as the original's is for any
// file this user may rewrite without taking ownership.
int KeepOwnerAndAttributes(FileView source, const FileStatus& /*status*/, FileView target) {
  PACL access = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD error =
      ::GetSecurityInfo(windows::AsHandle(source), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, &access, nullptr, &descriptor);
  if (error == ERROR_SUCCESS) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                            : UNPROTECTED_DACL_SECURITY_INFORMATION);
    error = ::SetSecurityInfo(windows::AsHandle(target), SE_FILE_OBJECT, which, nullptr, nullptr,
                              access, nullptr);
    ::LocalFree(descriptor);
  }
  // A file system without access lists (FAT on a stick) has nothing to keep.
  if (error == ERROR_SUCCESS || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
    return 0;
  return windows::ErrnoOf(error);
}

}  // namespace norvane::platform
