#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/file_posix.h"
#include "platform/kept_attributes.h"

namespace norvane::platform {

namespace {

// The attribute names of fd, none where the file system keeps none; a failure to list them is
// reported through error.
std::set<std::string> AttributeNames(int fd, int& error) {
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) {
      if (errno != ENOTSUP) error = errno;
      return {};
    }
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
    if (got < 0) {
      error = errno;
      return {};
    }
    std::set<std::string> result;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      std::string name(names.data() + at);
      at += name.size() + 1;
      result.insert(std::move(name));
    }
    return result;
  }
}

// The value of one attribute; ENODATA gives an empty one with error left alone and absent set.
std::vector<char> AttributeValue(int fd, const std::string& name, int& error, bool& absent) {
  absent = false;
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) {
      if (errno == ENODATA) {
        absent = true;
      } else {
        error = errno;
      }
      return {};
    }
    std::vector<char> value(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) {
      error = errno;
      return {};
    }
    value.resize(static_cast<std::size_t>(got));
    return value;
  }
}

int KeepAttributes(int source, int target) {
  int error = 0;
  const std::set<std::string> wanted = AttributeNames(source, error);
  if (error != 0) return error;
  const std::set<std::string> present = AttributeNames(target, error);
  if (error != 0) return error;
  for (const std::string& name : present) {
    if (wanted.contains(name)) continue;
    if (::fremovexattr(target, name.c_str()) != 0 && errno != ENODATA) return errno;
  }
  for (const std::string& name : wanted) {
    bool absent = false;
    const std::vector<char> value = AttributeValue(source, name, error, absent);
    if (error != 0) return error;
    if (absent) continue;  // removed from the original meanwhile
    bool targetAbsent = false;
    // A label the system gave the new file already (security.selinux) is set only if it
    // differs, so that a user who may not set it can still keep the same one.
    if (present.contains(name) && AttributeValue(target, name, error, targetAbsent) == value &&
        error == 0 && !targetAbsent) {
      continue;
    }
    error = 0;
    if (::fsetxattr(target, name.c_str(), value.data(), value.size(), 0) != 0) return errno;
  }
  return 0;
}

}  // namespace

int KeepOwnerAndAttributes(FileView sourceFile, const FileStatus& status, FileView targetFile) {
  const int source = Descriptor(sourceFile);
  const int target = Descriptor(targetFile);
  struct stat now {};
  if (::fstat(target, &now) != 0) return errno;
  // The owner first: handing a file to another owner clears attributes such as file
  // capabilities, which are given back after.
  if (now.st_uid != status.owner || now.st_gid != status.group) {
    const uid_t owner = now.st_uid == status.owner ? static_cast<uid_t>(-1) : status.owner;
    const gid_t group = now.st_gid == status.group ? static_cast<gid_t>(-1) : status.group;
    if (::fchown(target, owner, group) != 0) return errno;
  }
  return KeepAttributes(source, target);
}

}  // namespace norvane::platform
