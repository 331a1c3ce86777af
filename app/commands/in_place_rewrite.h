#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/commands/rekey_command.h"
#include "platform/file.h"
#include "platform/output_file.h"

namespace norvane {

// A file rewritten in place (rekey of a container or an age file). The old file is opened and
// locked for the whole run; the new content goes to a temporary file beside it, which takes the
// old file's owner, group, attributes and exact mode, and replaces it only once it is whole and
// durable and the old file is found unchanged, that last check made just before the naming.
class InPlaceRewrite {
 public:
  // Opens the regular file at path and takes its lock: FileInUse when another run holds it,
  // FileChangedMeanwhile when another run keeps replacing it. A refusal comes back as its
  // outcome (CannotOpenIn, SeveralNames), nothing when the file is open.
  //
  // With walked, the file a walk found at path: it is opened, checked and replaced through
  // its folder's descriptor and its name there, never through a link, so nothing above that
  // folder is looked up again. When the name no longer holds the file the walk saw, it ends
  // as CannotOpenIn with systemError kEntryChanged.
  std::optional<RekeyOutcome> OpenOld(const std::string& path,
                                      const platform::FolderEntry* walked = nullptr);
  platform::FileView OldFile() const noexcept { return old_.Handle(); }
  const platform::FileStatus& OldStatus() const noexcept { return old_.Status(); }
  std::uint64_t OldSize() const noexcept { return old_.KnownSize(); }

  // The temporary file beside the old one; CannotOpenOut when there is none.
  std::optional<RekeyOutcome> OpenNew();
  platform::OutputFile& New() noexcept { return new_; }

  // Gives the new file the old one's owner, group, attributes and mode, makes it durable,
  // checks the old file once more and names the new one over it. CannotKeepOwner, with
  // nothing changed, when the new file cannot have them; raises FileChangedMeanwhile when the
  // old file changed, and the errors of OutputFile::Commit, the old file kept in both cases.
  std::optional<RekeyOutcome> Replace();

 private:
  bool Unchanged() const noexcept;
  bool NameHoldsOld() const noexcept;

  std::string path_;
  const platform::FolderEntry* walked_ = nullptr;
  platform::InputFile old_;
  platform::OutputFile new_{platform::OutputFile::Temporary::PreferUnnamed,
                            platform::OutputFile::Existing::Replace};
};

// An outcome that says only how it ended.
RekeyOutcome EndedAs(RekeyResult result, int systemError = 0);

}  // namespace norvane
