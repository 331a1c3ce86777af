#pragma once

#include <sys/stat.h>

#include <cerrno>

#include <cstddef>
#include <cstdint>
#include <memory>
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
// files that other threads create meanwhile the wrong mode). While a UmaskForTheRun exists,
// the value it learned.
mode_t CurrentUmask() noexcept;

// A run of many files learns the umask once instead of reading it for every file; the
// program must not change its umask meanwhile. One at a time.
class UmaskForTheRun {
 public:
  UmaskForTheRun() noexcept;
  ~UmaskForTheRun();
  UmaskForTheRun(const UmaskForTheRun&) = delete;
  UmaskForTheRun& operator=(const UmaskForTheRun&) = delete;
};

// A front end that turns SIGINT and SIGTERM into a flag tells here how to read it. A wait
// that a signal interrupts (the open of a FIFO, a read, a write) then raises
// OperationCancelled when the flag is up, instead of waiting again. Null: none.
using InterruptedQuery = bool (*)() noexcept;
void SetInterruptedQuery(InterruptedQuery query) noexcept;
// Raises OperationCancelled when the front end's flag is up.
void ThrowIfInterrupted();

// A file found by a walk through folders: the folder it was found in, open, its name there,
// and the device and inode the walk saw. Opening it again by these cannot be led to another
// file by a link or a renamed folder.
struct FolderEntry {
  std::shared_ptr<const FileDescriptor> folder;
  std::string name;
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;  // as the walk saw it
};

// The errno of an input that a walk found but that is no longer that regular file (a link,
// a FIFO or another file put in its place).
inline constexpr int kEntryChanged = ESTALE;

// A file opened for reading only. Folders are refused like files that do not exist, and so is
// anything but a regular file when regularOnly is set (a device would never end). A process
// out of descriptors or memory raises InOutError instead: that says nothing about the file.
class InputFile {
 public:
  bool Open(const std::string& path, bool regularOnly = false);
  // The regular file a walk found, opened relative to its folder without following a link,
  // and kept only when it is still the file the walk saw; false with errno kEntryChanged
  // otherwise. Never waits: a FIFO put in its place is refused, not opened.
  bool Open(const FolderEntry& entry);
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
