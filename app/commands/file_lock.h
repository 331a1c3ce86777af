#pragma once

#include "crypto/exception.h"
#include "platform/file.h"

namespace norvane {

// Another run holds the lock of the file: two rewrites of one file at once would each replace
// it, and one of them would be lost.
class FileInUse : public Exception {
 public:
  FileInUse();
};

// Takes the exclusive lock of the open file for as long as it stays open, without waiting:
// FileInUse when another run holds it. The lock is advisory: it keeps out the
// runs that take it (rekey and migrate), not a program that writes without asking.
void LockForRewrite(platform::FileView file);

}  // namespace norvane
