#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/file.h"
#include "platform/folder_sync.h"

namespace norvane::platform {

class CommitBatch;

// The bits, before the umask, of a new file whose content may be plaintext from a source
// that has no bits of its own to give (a pipe, standard input).
inline constexpr std::uint32_t kPrivateFileMode = 0600;

// The file a command writes its result into. Nothing appears under the final name until
// Commit: the bytes go to a temporary file in the same folder (an unnamed one where the
// system offers it, so even a killed process leaves nothing), which only this user can read
// until the result has its final name. Commit flushes it to disk, names it, gives it its
// final mode, then flushes the folder. Destroying an uncommitted OutputFile discards the
// temporary file. An existing file that is not a regular file (a terminal, a pipe,
// /dev/null) cannot be replaced that way and is written directly, unless it is another
// user's FIFO or device in a sticky folder that others may write to (the rule the kernel's
// protected_fifos applies to new files, applied here whatever that switch says), or the
// out name is one the program made up (see OutNameIsDefault).
//
// Where a temporary file must have a name (file systems without unnamed files, and the
// moment between linking a finished result under a fresh name and renaming it over a file
// it replaces), a process killed at that moment leaves it behind: a hidden
// ".NAME.norvane-XXXXXXXXXXXX.tmp" beside the final name, owned by this user and readable by
// nobody else. It is never removed automatically.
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

  // Leaves the flush and the naming to batch (see CommitBatch), which makes many results
  // durable together; failed hears of a result that could not be named then. Call before
  // Commit; a null batch commits at once.
  void DeferCommit(CommitBatch* batch, std::function<void(std::exception_ptr)> failed) {
    batch_ = batch;
    batchFailed_ = std::move(failed);
  }

  // The permission bits a new result gets before the umask: 0666 unless set (a command gives
  // its input's). Call before Open.
  void SetNewFileMode(std::uint32_t mode) noexcept { newFileMode_ = mode & 0777; }

  // The exact permission bits of the result, whatever the umask and whoever owned the file it
  // replaces: a file rewritten in place keeps its own. Call after Open.
  void SetFinalMode(std::uint32_t mode) noexcept { finalMode_ = mode & 07777; }

  // A last check that Commit runs once the result is durable, just before it is named; one
  // that throws keeps the final name as it was.
  void SetBeforeNaming(std::function<void()> check) { beforeNaming_ = std::move(check); }

  // The out name was made from the in name, not chosen by the user: anything there but a
  // regular file is then a file in the way like any other (kept, or replaced when Existing
  // says so), never a place to write into. Call before Open.
  void OutNameIsDefault() noexcept { writeInPlace_ = false; }

  // A link at the final name is refused (ELOOP), not followed: a file rewritten where a walk
  // found it is replaced in that folder and nowhere else. Call before Open.
  void RefuseLinkAtName() noexcept { followLink_ = false; }

  // False when the result could not be written under path: a folder, an existing file the
  // user may not write, a link the kernel will not follow, another user's FIFO in a shared
  // sticky folder, or a folder where no temporary file can be made. Raises OutputExists when
  // a file is there and Existing::Refuse was asked, InOutError when the process cannot open
  // another file, and OperationCancelled when an interrupt ends the wait for a FIFO's
  // reader.
  bool Open(const std::string& path);
  // The same for name in an open folder: nothing above it is looked up again.
  bool Open(std::shared_ptr<const File> folder, const std::string& name);
  // The last part of path, in the folder where a walk found in (see FolderEntry): an out
  // name made from a walked in name.
  bool OpenBeside(const FolderEntry& in, const std::string& path);

  // True when Open found the file of this identity under the final name (followed through a
  // link): writing there would destroy it.
  bool Replaces(const FileIdentity& identity) const noexcept;

  void Write(const void* data, std::size_t size) { WriteFully(file_, data, size); }

  // A handle of its own that reads the result from its start while it is still
  // unnamed, so a command can check what it wrote before anyone sees it under the final
  // name. Closed (not IsOpen) when the result is written in place (a FIFO, a device) or the
  // system cannot reopen it.
  File ReadBack() const;

  // Makes the result durable under the final name; raises InOutError (or OutputExists) when
  // that fails, and then leaves the final name as it was. With a batch, hands the result to
  // it instead.
  void Commit();

 private:
  friend class CommitBatch;

  bool OpenThroughLink(const std::string& name, const FileStatus& link);
  bool OpenInPlace(FileView folder, const std::string& name, const FileStatus& found);
  bool OpenReplacement(const FileStatus* replaced);
  bool OpenTemporary();
  std::string LinkUnderFreshName();
  void Name(bool durable);
  void NameWithoutReplacing();
  void NameReplacing();
  void GiveFinalMode();
  bool LinksDirectly() const noexcept;
  void GiveModeBeforeNaming();
  void Discard() noexcept;

  std::shared_ptr<const File> folder_;
  File file_;
  std::string finalName_;      // inside folder_
  std::string temporaryName_;  // inside folder_, once the temporary file has a name
  Temporary temporary_;
  Existing existing_;
  FolderSyncs* folderSyncs_ = nullptr;
  std::function<void()> beforeNaming_;
  CommitBatch* batch_ = nullptr;
  std::function<void(std::exception_ptr)> batchFailed_;
  std::uint32_t newFileMode_ = 0666;
  std::uint32_t finalMode_ = 0600;
  std::optional<FileIdentity> found_;  // what was under the final name at Open
  bool writeInPlace_ = true;
  bool followLink_ = true;
  bool direct_ = false;
  bool modeGiven_ = false;
  bool committed_ = false;
};

}  // namespace norvane::platform
