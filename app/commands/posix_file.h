#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace norvane {

// An owned file descriptor, closed on destruction.
class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const noexcept { return fd_; }
  bool IsOpen() const noexcept { return fd_ >= 0; }
  int Release() noexcept;
  void Close() noexcept;

 private:
  int fd_ = -1;
};

// Reads until size bytes have arrived or the end of the input; returns the count, which is
// below size only at the end. A failing read raises InOutError.
std::size_t ReadFully(int fd, void* data, std::size_t size);

// Writes all size bytes. A write that stops short raises "Disk full", a failing one the
// InOutError of its errno.
void WriteFully(int fd, const void* data, std::size_t size);

// Links the file open as fd, an unnamed one included, under name in folder. Fails with
// EEXIST, like any link, when the name exists. Returns 0 or -1 with errno set.
int LinkDescriptor(int fd, int folder, const std::string& name) noexcept;

// The process's umask, read without changing it (changing it, even for a moment, would give
// files that other threads create meanwhile the wrong mode).
mode_t CurrentUmask() noexcept;

// A file opened for reading only. Folders are refused like files that do not exist, and so is
// anything but a regular file when regularOnly is set (a device would never end). A process
// out of descriptors or memory raises InOutError instead: that says nothing about the file.
class InputFile {
 public:
  bool Open(const std::string& path, bool regularOnly = false);
  int Fd() const noexcept { return fd_.Get(); }
  const struct stat& Status() const noexcept { return status_; }
  // The size when it is known in advance (a regular file), otherwise 0.
  std::uint64_t KnownSize() const noexcept;
  void Close() noexcept { fd_.Close(); }

 private:
  FileDescriptor fd_;
  struct stat status_ {};
};

// True when path names an existing file with the device and inode of status.
bool NamesSameFile(const std::string& path, const struct stat& status) noexcept;

// name as given when it is absolute or baseFolder is empty, otherwise baseFolder/name.
std::string ResolveAgainst(const std::string& baseFolder, const std::string& name);

}  // namespace norvane
