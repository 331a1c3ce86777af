// Definitions of the recorded calls that take the place of the C library's in the process; each
// hands over to the library's own, found with dlsym(RTLD_NEXT).
#include "tests/reliability/system_call_recorder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace norvane::test {
namespace {

std::mutex mutex;
bool recording = false;
bool withoutUnnamed = false;
std::vector<std::string> entries;

void Record(std::string entry) {
  const std::lock_guard lock(mutex);
  if (recording) entries.push_back(std::move(entry));
}

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

void SystemCallRecorder::Start(bool withoutUnnamedFiles) {
  const std::lock_guard lock(mutex);
  entries.clear();
  withoutUnnamed = withoutUnnamedFiles;
  recording = true;
}

std::vector<std::string> SystemCallRecorder::Stop() {
  const std::lock_guard lock(mutex);
  recording = false;
  withoutUnnamed = false;
  return std::move(entries);
}

}  // namespace norvane::test

using norvane::test::Next;
using norvane::test::Record;

extern "C" {

int fsync(int fd) {
  struct stat status {};
  const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
  Record(folder ? "fsync folder" : "fsync file");
  return Next<int(int)>("fsync")(fd);
}

int syncfs(int fd) {
  Record("syncfs");
  return Next<int(int)>("syncfs")(fd);
}

int fchmod(int fd, mode_t mode) {
  Record("fchmod " + norvane::test::Octal(mode));
  return Next<int(int, mode_t)>("fchmod")(fd, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  if ((flags & O_CREAT) != 0 || unnamed) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    bool refuse;
    {
      const std::lock_guard lock(norvane::test::mutex);
      refuse = unnamed && norvane::test::recording && norvane::test::withoutUnnamed;
    }
    if (refuse) {
      errno = EOPNOTSUPP;
      return -1;
    }
    Record("create " + norvane::test::Octal(mode));
  }
  return Next<int(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  Record("link");
  return Next<int(int, const char*, int, const char*, int)>("linkat")(fromFolder, from, toFolder,
                                                                      to, flags);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  Record("rename");
  return Next<int(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  Record("rename");
  return Next<int(int, const char*, int, const char*, unsigned)>("renameat2")(fromFolder, from,
                                                                              toFolder, to, flags);
}

}  // extern "C"
