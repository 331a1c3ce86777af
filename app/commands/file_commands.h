#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/commands/algorithm_list.h"
#include "app/commands/parallel_tuning.h"
#include "platform/commit_batch.h"
#include "platform/file.h"
#include "platform/folder_sync.h"

namespace norvane {

class ContainerCheckBlocks;

// How a file command ended normally; every value has exactly one message text.
enum class FileCommandResult {
  Encrypted,            // "File encrypted"
  Decrypted,            // "File decrypted"
  EmptyInName,          // "Please enter an in filename"
  EmptyOutName,         // "Please enter an out filename"
  EqualNames,           // "The out filename must be different from the in filename"
  CannotOpenIn,         // "Unable to open the in file"
  CannotOpenOut,        // "Unable to open then out file"
  IncorrectPassphrase,  // "Incorrect passphrase"
};

struct FileCommandOutcome {
  FileCommandResult result = FileCommandResult::Encrypted;
  std::string message;
  // For CannotOpenIn and CannotOpenOut: the errno of the failed open, or 0 when the open
  // refused the file without a system error (a folder).
  int systemError = 0;
  // Decryption: the index in the algorithm list of the cipher that opened the container, or,
  // for IncorrectPassphrase with FileCommandOptions::nameMatchingCipher, of another cipher
  // that would have. Nothing otherwise.
  std::optional<std::size_t> cipher;
};

// The message text of a result, exactly as shown to the user.
std::string_view FileCommandMessage(FileCommandResult result) noexcept;

// The outcome of a result, with its message. For commands of other formats that end the same
// ways.
FileCommandOutcome MakeFileCommandOutcome(FileCommandResult result);

// Called after every chunk, on the thread that runs the command, with the input bytes consumed so
// far and the input's size (0 when the size is not known in advance). Returning false cancels the
// command, which then raises OperationCancelled.
using ProgressCallback = std::function<bool(std::uint64_t bytesDone, std::uint64_t bytesTotal)>;

struct FileCommandOptions {
  // Relative in and out names resolve against this folder; empty means the process's working
  // folder. The working folder itself is never changed.
  std::string baseFolder;
  ProgressCallback progress;
  // Bodies to decrypt from parallel.from bytes on are read and written on threads of their own
  // while the cipher runs, on the threads that parallel allows; encryption, and smaller
  // bodies, take one plain loop. The bytes are the same either way.
  ParallelTuning parallel;
  // An existing file under the out name is replaced (the window's way). When false, a file
  // there, even one that appears while the command runs, is kept and OutputExists is raised.
  bool replaceExisting = true;
  // Refuses an in file that is not a regular file with "Unable to open the in file": a
  // device such as /dev/zero would never end. Pipes and FIFOs stay usable when false.
  bool regularInOnly = false;
  // Decryption with whichever cipher of the list made the container, found among these check
  // blocks of every listed cipher, made once for the passphrase (see container_cipher.h).
  // Null: the selected cipher only.
  const ContainerCheckBlocks* candidates = nullptr;
  // Decryption with the selected cipher: when its check fails, whether another listed cipher
  // would open the file, named in the outcome. Costs a key schedule per cipher, and only then.
  bool nameMatchingCipher = false;
  // When set, the out name's folder is flushed by the caller's FolderSyncs::Sync after a run
  // of many commands rather than by each one; the result is durable only after that.
  platform::FolderSyncs* folderSyncs = nullptr;
  // When set, the result is made durable and named later, with others, by this batch (see
  // CommitBatch), and namingFailed hears of a result that then could not be named.
  platform::CommitBatch* commitBatch = nullptr;
  std::function<void(std::exception_ptr)> namingFailed;
  // The in file as a walk through folders found it: it is opened through its folder and
  // taken only while it is still the regular file the walk saw (otherwise CannotOpenIn with
  // systemError kEntryChanged), and the out name, a name in the same folder, is made there.
  const platform::FolderEntry* walkedIn = nullptr;
  // The out name was made from the in name rather than given: a FIFO or device there is in
  // the way like any existing file (see OutputFile::OutNameIsDefault).
  bool outNameIsDefault = false;
};

// The encrypted container: a 32-byte check block made from the passphrase and the selected
// cipher, then the body, exactly as long as the input. The passphrase is given as its 8-bit
// bytes (see charset.h). Normal ends come back as an outcome; read and write failures raise
// InOutError, no selected item raises ListIndexError, a cancel raises OperationCancelled.
// However the command ends, the cipher is wiped, and the out name is either untouched or
// holds the complete result: the output is written to a temporary file in the out name's
// folder, flushed to disk and only then renamed over the out name. A new result gets the in
// file's permission bits less the umask (see OutputFile).
FileCommandOutcome EncryptFileCommand(std::string_view inName, std::string_view outName,
                                      std::string_view passphrase, const AlgorithmList& algorithms,
                                      const FileCommandOptions& options = {});

// Recomputes the check block and refuses a wrong passphrase or cipher ("Incorrect
// passphrase") before anything is written; a file shorter than 32 bytes raises "Read beyond
// end of file".
FileCommandOutcome DecryptFileCommand(std::string_view inName, std::string_view outName,
                                      std::string_view passphrase, const AlgorithmList& algorithms,
                                      const FileCommandOptions& options = {});

}  // namespace norvane
