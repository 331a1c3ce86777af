#include "app/commands/file_lock.h"

#include "platform/file_lock.h"

namespace norvane {

FileInUse::FileInUse() : Exception(ErrorCode::FileInUse) {}

void LockForRewrite(platform::FileView file) {
  if (!platform::TryLockForRewrite(file)) throw FileInUse();
}

}  // namespace norvane
