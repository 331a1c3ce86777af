#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/age/scrypt_recipient.h"
#include "app/commands/file_commands.h"
#include "app/commands/parallel_tuning.h"
#include "app/commands/rekey_command.h"
#include "platform/file.h"

namespace norvane::age {

struct AgeRekeyOptions {
  // The new file's scrypt work factor; nothing: the old file's.
  std::optional<int> workFactor;
  // Old files that ask for more scrypt work are refused (WorkFactorTooHigh).
  int maxWorkFactor = kDefaultMaxWorkFactor;
  ParallelTuning parallel;
  // The total is twice the file's size: it is read twice.
  ProgressCallback progress;
  // The file as a walk found it at path, opened and replaced through its folder; null: by
  // its name.
  const platform::FolderEntry* walked = nullptr;
};

struct AgeRekeyOutcome {
  RekeyResult result = RekeyResult::Rekeyed;
  int fromWorkFactor = 0;  // the old file's, once its passphrase opened it
  int toWorkFactor = 0;    // the new file's
  int systemError = 0;
};

// Re-encrypts the age file at path under newPassphrase (UTF-8, any length) and the work
// factor asked, in place, as RekeyContainerFile does for a container: the old file is locked,
// decrypted into a new age file beside it (armored if it was) with a new file key, which is
// read back with the new passphrase and its plaintext digest compared before it replaces the
// old file with its owner, group, attributes and mode. Unchanged when the passphrase and the
// work factor are the old ones. A damaged old file, or a new one that does not give back the
// plaintext, raises AgeError; the other errors are RekeyContainerFile's. The old file stays in
// every case but Rekeyed.
AgeRekeyOutcome RekeyAgeFile(const std::string& path, std::string_view passphrase,
                             std::string_view newPassphrase, const AgeRekeyOptions& options = {});

}  // namespace norvane::age
