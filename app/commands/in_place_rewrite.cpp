#include "app/commands/in_place_rewrite.h"

#include <cerrno>

#include "app/commands/errors.h"
#include "app/commands/file_lock.h"
#include "platform/folder_walk.h"
#include "platform/kept_attributes.h"
#include "platform/replace_while_open.h"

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
                                                    const platform::FolderEntry* walked) {
  path_ = path;
  walked_ = walked;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    errno = 0;
    const bool opened = walked_ != nullptr ? old_.Open(*walked_) : old_.Open(path, true);
    if (!opened) return EndedAs(RekeyResult::CannotOpenIn, errno);
    LockForRewrite(old_.Handle());
    if (!NameHoldsOld()) {
      old_.Close();
      // The walk's file was replaced meanwhile: what holds its name now is not what it found.
      if (walked_ != nullptr) return EndedAs(RekeyResult::CannotOpenIn, platform::kEntryChanged);
      continue;
    }
    // Another name would keep the old content, and with it the old passphrase.
    if (old_.Status().links > 1) return EndedAs(RekeyResult::SeveralNames);
    return std::nullopt;
  }
  throw FileChangedMeanwhile();
}

std::optional<RekeyOutcome> InPlaceRewrite::OpenNew() {
  new_.SetNewFileMode(old_.Status().permissions);
  errno = 0;
  if (walked_ != nullptr) {
    new_.RefuseLinkAtName();
    if (!new_.Open(walked_->folder, walked_->name)) {
      if (errno == ELOOP) throw FileChangedMeanwhile();
      return EndedAs(RekeyResult::CannotOpenOut, errno);
    }
    if (!new_.Replaces(old_.Status().identity)) throw FileChangedMeanwhile();
    return std::nullopt;
  }
  if (!new_.Open(path_)) return EndedAs(RekeyResult::CannotOpenOut, errno);
  return std::nullopt;
}

// The old file is still the one under its name: for a walked file, the name in its folder
// itself, a link there counting as another file.
bool InPlaceRewrite::NameHoldsOld() const noexcept {
  if (walked_ == nullptr) return platform::NamesSameFile(path_, old_.Status().identity);
  platform::FileStatus now;
  return platform::StatusInFolder(*walked_->folder, walked_->name, now) &&
         now.identity == old_.Status().identity;
}

// The same file under its name, with the same content as far as its status can tell.
bool InPlaceRewrite::Unchanged() const noexcept {
  const platform::FileStatus& before = old_.Status();
  platform::FileStatus now;
  return platform::StatusOf(old_.Handle(), now) && now.identity == before.identity &&
         now.size == before.size && now.modifiedSeconds == before.modifiedSeconds &&
         now.modifiedNanoseconds == before.modifiedNanoseconds && NameHoldsOld();
}

std::optional<RekeyOutcome> InPlaceRewrite::Replace() {
  {
    const platform::File written = new_.ReadBack();
    if (!written.IsOpen()) throw InOutError::FromOutputSystemError(errno != 0 ? errno : EBADF);
    const int error = platform::KeepOwnerAndAttributes(old_.Handle(), old_.Status(), written);
    if (error != 0) return EndedAs(RekeyResult::CannotKeepOwner, error);
  }
  new_.SetFinalMode(old_.Status().permissions);
  // An append or a replacement until the new file is durable is caught here; the lock stays
  // until the new file has the name.
  new_.SetBeforeNaming([this] {
    if (!Unchanged()) throw FileChangedMeanwhile();
    // A system that cannot name a file over an open one gets the old file closed here, after
    // its last check: until the naming, nothing of this run holds it.
    if (!platform::ReplacesWhileOpen(old_.Handle())) old_.Close();
  });
  new_.Commit();
  old_.Close();
  return std::nullopt;
}

}  // namespace norvane
