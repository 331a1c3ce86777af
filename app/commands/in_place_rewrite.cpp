#include "app/commands/in_place_rewrite.h"

#include <fcntl.h>

#include <cerrno>

#include "app/commands/errors.h"
#include "app/commands/file_lock.h"
#include "app/commands/kept_attributes.h"

namespace norvane {

namespace {

// Another run that finished its replacement between our open and our lock leaves us holding
// the old file; it is opened again, a few times before giving up.
constexpr int kOpenAttempts = 3;

}  // namespace

RekeyOutcome EndedAs(RekeyResult result, int systemError) {
  RekeyOutcome outcome;
  outcome.result = result;
  outcome.systemError = systemError;
  return outcome;
}

std::optional<RekeyOutcome> InPlaceRewrite::OpenOld(const std::string& path,
                                                    const FolderEntry* walked) {
  path_ = path;
  walked_ = walked;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    errno = 0;
    const bool opened = walked_ != nullptr ? old_.Open(*walked_) : old_.Open(path, true);
    if (!opened) return EndedAs(RekeyResult::CannotOpenIn, errno);
    LockForRewrite(old_.Fd());
    if (!NameHoldsOld()) {
      old_.Close();
      // The walk's file was replaced meanwhile: what holds its name now is not what it found.
      if (walked_ != nullptr) return EndedAs(RekeyResult::CannotOpenIn, kEntryChanged);
      continue;
    }
    // Another name would keep the old content, and with it the old passphrase.
    if (old_.Status().st_nlink > 1) return EndedAs(RekeyResult::SeveralNames);
    return std::nullopt;
  }
  throw FileChangedMeanwhile();
}

std::optional<RekeyOutcome> InPlaceRewrite::OpenNew() {
  new_.SetNewFileMode(old_.Status().st_mode);
  errno = 0;
  if (walked_ != nullptr) {
    new_.RefuseLinkAtName();
    if (!new_.Open(walked_->folder, walked_->name)) {
      if (errno == ELOOP) throw FileChangedMeanwhile();
      return EndedAs(RekeyResult::CannotOpenOut, errno);
    }
    if (!new_.Replaces(old_.Status())) throw FileChangedMeanwhile();
    return std::nullopt;
  }
  if (!new_.Open(path_)) return EndedAs(RekeyResult::CannotOpenOut, errno);
  return std::nullopt;
}

// The old file is still the one under its name: for a walked file, the name in its folder
// itself, a link there counting as another file.
bool InPlaceRewrite::NameHoldsOld() const noexcept {
  if (walked_ == nullptr) return NamesSameFile(path_, old_.Status());
  struct stat now {};
  return ::fstatat(walked_->folder->Get(), walked_->name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         now.st_dev == old_.Status().st_dev && now.st_ino == old_.Status().st_ino;
}

// The same file under its name, with the same content as far as its status can tell.
bool InPlaceRewrite::Unchanged() const noexcept {
  const struct stat& before = old_.Status();
  struct stat now {};
  return ::fstat(old_.Fd(), &now) == 0 && now.st_dev == before.st_dev &&
         now.st_ino == before.st_ino && now.st_size == before.st_size &&
         now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == before.st_mtim.tv_nsec && NameHoldsOld();
}

std::optional<RekeyOutcome> InPlaceRewrite::Replace() {
  {
    const FileDescriptor written = new_.ReadBack();
    if (!written.IsOpen()) throw InOutError::FromOutputSystemError(errno != 0 ? errno : EBADF);
    const int error = KeepOwnerAndAttributes(old_.Fd(), old_.Status(), written.Get());
    if (error != 0) return EndedAs(RekeyResult::CannotKeepOwner, error);
  }
  new_.SetFinalMode(old_.Status().st_mode);
  // An append or a replacement until the new file is durable is caught here; the lock stays
  // until the new file has the name.
  new_.SetBeforeNaming([this] {
    if (!Unchanged()) throw FileChangedMeanwhile();
  });
  new_.Commit();
  old_.Close();
  return std::nullopt;
}

}  // namespace norvane
