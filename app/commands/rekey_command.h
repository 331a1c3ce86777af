#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/commands/algorithm_list.h"
#include "app/commands/file_commands.h"
#include "app/commands/parallel_tuning.h"
#include "crypto/exception.h"
#include "platform/file.h"

namespace norvane {

enum class RekeyResult {
  Rekeyed,              // the file holds the new container
  Unchanged,            // already that cipher under that passphrase; left as it was
  IncorrectPassphrase,  // the old passphrase (or cipher) does not open it; left as it was
  CannotOpenIn,         // the file cannot be read (systemError says why)
  CannotOpenOut,        // the file cannot be replaced (systemError says why)
  SeveralNames,         // hard links would keep the old container; left as it was
  CannotKeepOwner,      // the new file cannot have the old one's owner, group or attributes
                        // (systemError says why); left as it was
};

struct RekeyOutcome {
  RekeyResult result = RekeyResult::Rekeyed;
  std::size_t from = 0;  // the container's cipher, an index in the lists (when it opened)
  std::size_t to = 0;    // the new container's cipher
  int systemError = 0;
};

struct RekeyOptions {
  ProgressCallback progress;  // the total is twice the file's size: it is read twice
  // The container's cipher is found among these check blocks of every listed cipher for the
  // old passphrase; null: the selected cipher of from only.
  const ContainerCheckBlocks* candidates = nullptr;
  // Files of parallel.from bytes or more are decrypted, hashed and read back on
  // parallel.threads threads, each step beside the next.
  ParallelTuning parallel;
  // The file as a walk found it at path (see InPlaceRewrite::OpenOld); null: by its name.
  const platform::FolderEntry* walked = nullptr;
};

// Re-encrypts the container at path under a new passphrase and/or cipher, in place. from
// holds the container's cipher (selected, or found through the candidates); to the new one
// (nothing selected: the container's own). The two lists list the same ciphers in the same
// order, and are different components, as one cipher may be both.
//
// One pass decrypts each chunk and encrypts it into a temporary file beside the old one,
// taking a SHA-1 digest of the plaintext on the way. The temporary file is then decrypted
// again and its plaintext digest compared; only when they agree does it replace the old file,
// atomically, with its owner, group, attributes and permission bits (see InPlaceRewrite).
// However the command ends, interrupted or killed included, the old file is either whole or
// replaced by the whole new one. Read and write failures raise InOutError, a mismatch
// RekeyVerificationFailed, a cancel OperationCancelled, a file changed by another program
// meanwhile FileChangedMeanwhile, a file another rekey or migrate holds FileInUse; the old
// file stays.
RekeyOutcome RekeyContainerFile(const std::string& path, std::string_view passphrase,
                                const AlgorithmList& from, std::string_view newPassphrase,
                                const AlgorithmList& to, const RekeyOptions& options = {});

// The new container did not decrypt to the old one's plaintext.
class RekeyVerificationFailed : public Exception {
 public:
  RekeyVerificationFailed();
};

// Another program changed the file while it was being re-encrypted.
class FileChangedMeanwhile : public Exception {
 public:
  FileChangedMeanwhile();
};

}  // namespace norvane
