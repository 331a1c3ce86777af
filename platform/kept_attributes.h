#pragma once

#include "platform/file.h"

namespace norvane::platform {

// Gives the open file target what a file rewritten in place must keep of the original open
// as source (whose status is given): its owner and group, and its extended attributes, the
// access ACL among them; attributes that only target has (an ACL inherited from the folder)
// are removed. Permission bits are not set here. Returns 0, or the errno of the first that
// could not be given (EPERM: this user may not hand a file to that owner or group); target
// may then be partly changed and is to be discarded.
int KeepOwnerAndAttributes(FileView source, const FileStatus& status, FileView target);

}  // namespace norvane::platform
