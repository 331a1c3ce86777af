#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/age/byte_stream.h"
#include "app/age/plaintext_digest.h"
#include "app/age/scrypt_recipient.h"
#include "app/commands/algorithm_list.h"
#include "app/commands/byte_source.h"
#include "app/commands/file_commands.h"
#include "app/commands/parallel_tuning.h"
#include "app/commands/rekey_command.h"
#include "crypto/exception.h"
#include "crypto/secret_bytes.h"
#include "platform/commit_batch.h"
#include "platform/file.h"
#include "platform/folder_sync.h"

namespace norvane::jobs {

// What a job does with its input. Verify and Rekey work on a file that is already a container
// or an age file: Verify checks the passphrase against it and writes nothing, Rekey
// re-encrypts it in place.
enum class Action { Encrypt, Decrypt, Verify, Rekey, Migrate };

// Which format the job writes (Encrypt) or reads (Decrypt). Detect: decryption looks at the
// input's first bytes, encryption makes a container.
enum class Format { Detect, Container, Age };

// One side of a job: a file by name, a file as a walk through folders found it, the
// process's standard input or output, or the caller's own bytes.
struct Endpoint {
  std::string name;
  // The in file as a walk found it: opened through its folder, and the out name, a name in
  // that folder, made there.
  const platform::FolderEntry* walked = nullptr;
  bool standard = false;
  // The caller's own source, read as a pipe is, or sink, which gets the result as it is made
  // (a page, a buffer in memory): like standard output, it may have been given bytes by a
  // job that then fails or finds the passphrase wrong, which only the outcome tells.
  ByteSource* source = nullptr;
  age::ByteSink* sink = nullptr;

  static Endpoint Named(std::string name) { return {std::move(name), nullptr, false}; }
  static Endpoint Standard() { return {{}, nullptr, true}; }
  static Endpoint Source(ByteSource& source) { return {{}, nullptr, false, &source, nullptr}; }
  static Endpoint Sink(age::ByteSink& sink) { return {{}, nullptr, false, nullptr, &sink}; }

  // Read or written as a stream, from its first byte to its last: no file of its own.
  bool IsStream() const noexcept { return standard || source != nullptr || sink != nullptr; }
};

// A passphrase as the user typed it (UTF-8), with the container's 8-bit form made once, or
// why it has none (too long, a character outside the set). Each format takes its own form.
class JobPassphrase {
 public:
  JobPassphrase() = default;
  // The text, and its container form made from it (PassphraseUtf8ToBytes); a caller that
  // words the refusal its own way passes toContainer.
  explicit JobPassphrase(SecretBytes utf8,
                         const std::function<SecretBytes(const SecretBytes&)>& toContainer = {});
  // A passphrase read under the container's limits only: there is no age form of it.
  static JobPassphrase ContainerOnly(SecretBytes bytes);

  std::string_view Utf8() const noexcept { return utf8_.View(); }
  bool HasContainerForm() const noexcept { return container_.has_value(); }
  // The container's bytes; raises the refusal when the text has none.
  std::string_view ContainerForm() const;

 private:
  SecretBytes utf8_;
  std::optional<SecretBytes> container_;
  std::optional<Exception> refusal_;
};

struct JobOptions {
  // Relative names resolve against this folder; empty: the working folder.
  std::string baseFolder;
  // After every chunk; false cancels with OperationCancelled.
  ProgressCallback progress;
  ParallelTuning parallel;
  // An existing file under the out name is replaced; when false it is kept and OutputExists
  // is raised.
  bool replaceExisting = true;
  // The out name was made from the in name rather than given (see OutputFile).
  bool outNameIsDefault = false;
  // Containers: an in file that is not a regular file is refused (a device would never end);
  // and when the named cipher's check fails, whether another cipher would open the file,
  // named in the outcome.
  bool regularInOnly = false;
  bool nameMatchingCipher = false;
  // age files: the work factor to encrypt with, ASCII armor, the most work a file may ask.
  int workFactor = age::kDefaultWorkFactor;
  bool armor = false;
  int maxWorkFactor = age::kDefaultMaxWorkFactor;
  // Rekey of an age file: the new work factor; nothing: the old file's.
  std::optional<int> newWorkFactor;
  // age files: when set, receives the digest of the plaintext read (encrypting) or written
  // (decrypting) by a job that succeeded.
  age::PlaintextDigest* plaintextDigest = nullptr;
  // The container check blocks for this passphrase, made once for a run of many files: of
  // every cipher, with which a container's own cipher is found, or for Verify with a named
  // cipher, of that cipher alone. Null: the job makes those it needs.
  const ContainerCheckBlocks* checkBlocks = nullptr;
  // A run of many files: the folders flushed and the results named later, together.
  platform::FolderSyncs* folderSyncs = nullptr;
  platform::CommitBatch* commitBatch = nullptr;
  std::function<void(std::exception_ptr)> namingFailed;
};

// One file job, whatever its format.
struct FileJob {
  Action action = Action::Decrypt;
  Endpoint in;
  Endpoint out;
  const JobPassphrase* passphrase = nullptr;
  // Rekey: the new passphrase; Migrate: the age file's.
  const JobPassphrase* newPassphrase = nullptr;
  // The container's cipher by its place in the cipher list, or AlgorithmList::kNone when none
  // was chosen, which a container job refuses as the list does (ListIndexError); nothing:
  // whichever cipher the container's check block names (decryption), the first (encryption).
  std::optional<int> cipher;
  // Rekey of a container: the new cipher; nothing: the container's own.
  std::optional<int> newCipher;
  // The components a container job keys, in the cipher list's order with its cipher
  // selected, for a caller that must see them afterwards (that they were wiped); null: the
  // calling thread's own.
  const AlgorithmList* ciphers = nullptr;
  Format format = Format::Detect;
  JobOptions options;
  // Standard input, read through this reader: the one the passphrase may have come from.
  PeekingReader* standardInput = nullptr;
};

// How a job ended, beside the file command's outcome. For Verify, Decrypted means that the
// passphrase opens the file; cipher names a container's cipher that the job found (Rekey:
// the new one), workFactor an age file's (Rekey: the new file's).
struct JobOutcome : FileCommandOutcome {
  Format format = Format::Detect;  // the format the job read or wrote
  std::optional<int> workFactor;
  std::optional<RekeyResult> rekey;  // Rekey: how it ended
  std::optional<std::size_t> oldCipher;
  std::optional<int> oldWorkFactor;
};

// Runs the job: expected ends (done, a wrong passphrase, a name refused) come back as the
// outcome, failures as the formats' exceptions.
JobOutcome RunFileJob(const FileJob& job);

// The format a named in file has: Age when it starts like an age file, Container otherwise;
// Detect for standard input, which cannot be looked at before the job reads it.
Format FormatOf(const Endpoint& in, const std::string& baseFolder = {});
// Whether the input on in starts like an age file; the bytes looked at stay unread.
bool StartsLikeAge(PeekingReader& in);

// The name of the cipher at index in the cipher list ("Rijndael").
std::string CipherName(std::size_t index);

}  // namespace norvane::jobs
