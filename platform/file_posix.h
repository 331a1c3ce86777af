#pragma once

#include <sys/stat.h>

#include "platform/file.h"

// What the POSIX files of platform/ share: the descriptor inside a handle, and the system's
// status of a file in the form the layers above read.
namespace norvane::platform {

inline int Descriptor(FileView file) noexcept {
  return static_cast<int>(file.Native());
}

inline FileIdentity IdentityOf(const struct stat& status) noexcept {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

inline FileKind KindOf(mode_t mode) noexcept {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISLNK(mode)) return FileKind::Link;
  return FileKind::Other;
}

inline FileStatus ToFileStatus(const struct stat& status) noexcept {
  FileStatus result;
  result.kind = KindOf(status.st_mode);
  result.size = static_cast<std::uint64_t>(status.st_size);
  result.identity = IdentityOf(status);
  result.owner = status.st_uid;
  result.group = status.st_gid;
  result.permissions = status.st_mode & 07777;
  result.links = status.st_nlink;
  result.modifiedSeconds = status.st_mtim.tv_sec;
  result.modifiedNanoseconds = status.st_mtim.tv_nsec;
  return result;
}

}  // namespace norvane::platform
