#pragma once

#include <sys/stat.h>

namespace norvane {

// Gives the file open as target what a file rewritten in place must keep of the original open
// as source (whose status is given): its owner and group, and its extended attributes, the
// access ACL (system.posix_acl_access) among them; attributes that only target has (an ACL
// inherited from the folder) are removed. Permission bits are not set here. Returns 0, or the
// errno of the first that could not be given (EPERM: this user may not hand a file to that
// owner or group); target may then be partly changed and is to be discarded.
int KeepOwnerAndAttributes(int source, const struct stat& status, int target);

}  // namespace norvane
