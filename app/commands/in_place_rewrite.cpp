#include "app/commands/in_place_rewrite.h"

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

std::optional<RekeyOutcome> InPlaceRewrite::OpenOld(const std::string& path) {
  path_ = path;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    errno = 0;
    if (!old_.Open(path, true)) return EndedAs(RekeyResult::CannotOpenIn, errno);
    LockForRewrite(old_.Fd());
    if (!NamesSameFile(path, old_.Status())) {
      old_.Close();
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
  if (!new_.Open(path_)) return EndedAs(RekeyResult::CannotOpenOut, errno);
  return std::nullopt;
}

// The same file under its name, with the same content as far as its status can tell.
bool InPlaceRewrite::Unchanged() const noexcept {
  const struct stat& before = old_.Status();
  struct stat now {};
  return ::fstat(old_.Fd(), &now) == 0 && now.st_dev == before.st_dev &&
         now.st_ino == before.st_ino && now.st_size == before.st_size &&
         now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == before.st_mtim.tv_nsec && NamesSameFile(path_, before);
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
