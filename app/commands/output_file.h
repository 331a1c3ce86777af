#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "app/commands/folder_sync.h"
#include "app/commands/posix_file.h"

namespace norvane {

// The file a command writes its result into. Nothing appears under the final name until
// Commit: the bytes go to a temporary file in the same folder (an unnamed one where the
// system offers it, so even a killed process leaves nothing), which only this user can read
// until Commit gives it its final mode, flushes it to disk, names it, then flushes the
// folder. Destroying an uncommitted OutputFile discards the temporary file. An existing file
// that is not a regular file (a terminal, a pipe, /dev/null) cannot be replaced that way and
// is written directly.
//
// A symbolic link at the final name is followed only where the kernel lets this user open it
// (its protected_symlinks rule included); the result then replaces the file the link points
// at, and the link stays. The result is always a new file of this user: its permission bits
// are those of a replaced file this user owns, otherwise the new-file mode less the umask.
class OutputFile {
 public:
  // Named is what file systems without unnamed files get; it can be asked for to exercise it.
  enum class Temporary { PreferUnnamed, Named };
  // Refuse: a file that exists under the final name when the result is named is kept, and
  // Commit raises OutputExists; the check is the naming itself, so no race can slip past it.
  enum class Existing { Replace, Refuse };

  explicit OutputFile(Temporary temporary = Temporary::PreferUnnamed,
                      Existing existing = Existing::Replace)
      : temporary_(temporary), existing_(existing) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Leaves the flush of the folder, after the result is named, to syncs (see FolderSyncs),
  // so a run of many files flushes each folder once. Call before Commit.
  void DeferFolderSync(FolderSyncs* syncs) noexcept { folderSyncs_ = syncs; }

  // The permission bits a new result gets before the umask: 0666 unless set (a command gives
  // its input's). Call before Open.
  void SetNewFileMode(mode_t mode) noexcept { newFileMode_ = mode & 0777; }

  // The exact permission bits of the result, whatever the umask and whoever owned the file it
  // replaces: a file rewritten in place keeps its own. Call after Open.
  void SetFinalMode(mode_t mode) noexcept { finalMode_ = mode & 07777; }

  // A last check that Commit runs once the result is durable, just before it is named; one
  // that throws keeps the final name as it was.
  void SetBeforeNaming(std::function<void()> check) { beforeNaming_ = std::move(check); }

  // False when the result could not be written under path: a folder, an existing file the
  // user may not write, a link the kernel will not follow, or a folder where no temporary
  // file can be made. Raises OutputExists when a file is there and Existing::Refuse was
  // asked, and InOutError when the process has no descriptor left.
  bool Open(const std::string& path);

  void Write(const void* data, std::size_t size) { WriteFully(fd_.Get(), data, size); }

  // A descriptor of its own that reads the result from its start while it is still
  // unnamed, so a command can check what it wrote before anyone sees it under the final
  // name. Closed (not IsOpen) when the result is written in place (a FIFO, a device) or the
  // system cannot reopen it.
  FileDescriptor ReadBack() const;

  // Makes the result durable under the final name; raises InOutError (or OutputExists) when
  // that fails, and then leaves the final name as it was.
  void Commit();

 private:
  bool OpenReplacement(const std::string& target, const struct stat* replaced);
  bool OpenTemporary();
  std::string LinkUnderFreshName();
  void Name();
  void NameWithoutReplacing();
  void Discard() noexcept;

  FileDescriptor folder_;
  FileDescriptor fd_;
  std::string finalName_;      // inside folder_
  std::string temporaryName_;  // inside folder_, once the temporary file has a name
  Temporary temporary_;
  Existing existing_;
  FolderSyncs* folderSyncs_ = nullptr;
  std::function<void()> beforeNaming_;
  mode_t newFileMode_ = 0666;
  mode_t finalMode_ = 0600;
  bool direct_ = false;
  bool committed_ = false;
};

}  // namespace norvane
