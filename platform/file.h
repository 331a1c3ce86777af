#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Files as the layers above see them: an owned handle, its status, whole reads and writes,
// and the input file a command reads. Failures that say something about a file come back as
// false (or a closed handle) with errno set to a <cerrno> value, whatever the system, so the
// callers tell the causes apart one way; failures of the process itself are exceptions.
namespace norvane::platform {

// The system's own handle of an open file: a descriptor here, a HANDLE on Windows. Only
// platform/ looks inside.
using NativeHandle = std::intptr_t;

// An open file that belongs to someone else: the standard streams, or a File borrowed for a
// call.
class FileView {
 public:
  explicit constexpr FileView(NativeHandle native) noexcept : native_(native) {}
  NativeHandle Native() const noexcept { return native_; }
  friend bool operator==(FileView, FileView) = default;

 private:
  NativeHandle native_;
};

FileView StandardInput() noexcept;
FileView StandardOutput() noexcept;
FileView StandardError() noexcept;

// An owned open file, closed on destruction.
class File {
 public:
  static constexpr NativeHandle kClosed = -1;

  File() noexcept = default;
  explicit File(NativeHandle native) noexcept : native_(native) {}
  ~File() { Close(); }
  File(File&& other) noexcept : native_(other.Release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const noexcept { return native_ != kClosed; }
  NativeHandle Native() const noexcept { return native_; }
  FileView View() const noexcept { return FileView(native_); }
  // Lent wherever a FileView is asked for, as a string is to a string_view.
  operator FileView() const noexcept { return View(); }
  NativeHandle Release() noexcept;
  void Close() noexcept;

 private:
  NativeHandle native_ = kClosed;
};

// One read of at most size bytes: how many arrived, 0 at the end of the input, or nothing when
// an interrupt broke the wait before any came (the caller decides whether to go on). A failing
// read raises InOutError.
std::optional<std::size_t> ReadOnce(FileView file, void* data, std::size_t size);

// Reads until size bytes have arrived or the end of the input; returns the count, which is
// below size only at the end. A failing read raises InOutError.
std::size_t ReadFully(FileView file, void* data, std::size_t size);

// Writes all size bytes. A write that stops short raises "Disk full", a failing one the
// InOutError of its errno.
void WriteFully(FileView file, const void* data, std::size_t size);

// One read of size bytes at offset, the read position left where it was, tried again when
// an interrupt breaks it; returns the count, below size only at the end. A failing read raises
// InOutError.
std::size_t ReadAt(FileView file, void* data, std::size_t size, std::uint64_t offset);

// Moves the read position back to the start; raises InOutError when the file cannot.
void RewindToStart(FileView file);

enum class FileKind { Regular, Folder, Fifo, Device, Link, Other };

// What tells one file from another on this machine, whatever its names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
  FileKind kind = FileKind::Other;
  std::uint64_t size = 0;  // meaningful for a regular file
  FileIdentity identity;
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  std::uint32_t permissions = 0;  // the mode's low 12 bits: rwx for user, group, others, and
                                  // set-user, set-group and sticky
  std::uint64_t links = 1;        // names the file has
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  bool IsRegular() const noexcept { return kind == FileKind::Regular; }
};

// The status of an open file; raises InOutError when the system cannot give it.
FileStatus StatusOf(FileView file);
// The same as a value: false with errno set when the system cannot give it.
bool StatusOf(FileView file, FileStatus& status) noexcept;

// The status of what path names, a link followed (or, with followLink false, the link
// itself); false with errno set when there is nothing to look at.
bool StatusOfPath(const std::string& path, FileStatus& status, bool followLink = true) noexcept;

// True when path names a terminal, asked without opening anything but a character device
// (opening and closing a FIFO would end its reader's input).
bool IsTerminalDevice(const std::string& path) noexcept;

// True when path names an existing file with this identity.
bool NamesSameFile(const std::string& path, const FileIdentity& identity) noexcept;

// The bits a new file loses to the process's umask, read without changing it (changing it,
// even for a moment, would give files that other threads create meanwhile the wrong mode).
// While a UmaskForTheRun exists, the value it learned.
std::uint32_t CurrentUmask() noexcept;

// A run of many files learns the umask once instead of reading it for every file; the
// program must not change its umask meanwhile. One at a time.
class UmaskForTheRun {
 public:
  UmaskForTheRun() noexcept;
  ~UmaskForTheRun();
  UmaskForTheRun(const UmaskForTheRun&) = delete;
  UmaskForTheRun& operator=(const UmaskForTheRun&) = delete;
};

// A front end that turns an interrupt (Ctrl-C, a request to end) into a flag tells here how
// to read it. A wait that the interrupt breaks (the open of a FIFO, a read, a write) then
// raises OperationCancelled when the flag is up, instead of waiting again. Null: none.
using InterruptedQuery = bool (*)() noexcept;
void SetInterruptedQuery(InterruptedQuery query) noexcept;
// Raises OperationCancelled when the front end's flag is up.
void ThrowIfInterrupted();

// A file found by a walk through folders: the folder it was found in, open, its name there,
// and the identity the walk saw. Opening it again by these cannot be led to another file by a
// link or a renamed folder.
struct FolderEntry {
  std::shared_ptr<const File> folder;
  std::string name;
  FileIdentity identity;
  std::uint64_t size = 0;  // as the walk saw it
};

// The errno of an input that a walk found but that is no longer that regular file (a link,
// a FIFO or another file put in its place). Where <cerrno> has no ESTALE (Windows), a number
// that none of its errors has stands for it.
#ifdef ESTALE
inline constexpr int kEntryChanged = ESTALE;
#else
inline constexpr int kEntryChanged = 150;
#endif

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
  FileView Handle() const noexcept { return file_.View(); }
  const FileStatus& Status() const noexcept { return status_; }
  // The size when it is known in advance (a regular file), otherwise 0.
  std::uint64_t KnownSize() const noexcept { return status_.IsRegular() ? status_.size : 0; }
  void Close() noexcept { file_.Close(); }

 private:
  File file_;
  FileStatus status_{};
};

// name as given when it is absolute or baseFolder is empty, otherwise baseFolder/name.
std::string ResolveAgainst(const std::string& baseFolder, const std::string& name);

}  // namespace norvane::platform
