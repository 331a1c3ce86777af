#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/age/armor.h"
#include "app/age/byte_stream.h"
#include "app/age/plaintext_digest.h"
#include "app/age/scrypt_recipient.h"
#include "app/commands/file_commands.h"
#include "app/commands/parallel_tuning.h"
#include "platform/file.h"

namespace norvane::age {

struct AgeCommandOptions {
  // As for the container's file commands: relative names resolve against baseFolder; progress
  // is called after every batch and cancels with false; inputs of parallel.from bytes or more,
  // and pipes, are sealed or opened on parallel.threads threads.
  std::string baseFolder;
  ProgressCallback progress;
  ParallelTuning parallel;
  // Encrypting: log2 of the scrypt work, and ASCII armor instead of the binary form.
  int workFactor = kDefaultWorkFactor;
  bool armor = false;
  // Decrypting: files that ask for more scrypt work are refused (WorkFactorTooHigh).
  int maxWorkFactor = kDefaultMaxWorkFactor;
  // Named outputs: an existing file under the out name is replaced; when false it is kept,
  // even one that appears while the command runs, and OutputExists is raised.
  bool replaceExisting = true;
  // When set, receives the digest of the plaintext that was read (encrypting) or written
  // (decrypting, verifying) by a command that succeeded.
  PlaintextDigest* plaintextDigest = nullptr;
  // As for the container's file commands (see FileCommandOptions): the in file as a walk
  // found it, its out name in the same folder; an out name made from the in name.
  const platform::FolderEntry* walkedIn = nullptr;
  bool outNameIsDefault = false;
};

// How many first bytes LooksLikeAge wants to see: the armor may follow some white space.
inline constexpr std::size_t kAgeDetectBytes = kArmorDetectBytes;

// True when firstBytes (the first kAgeDetectBytes of a file, or all of a shorter one) start
// like an age file, binary or armored. Cheap: nothing is decrypted.
bool LooksLikeAge(std::span<const std::uint8_t> firstBytes) noexcept;
// The same for a file by name; false for one that cannot be read and for anything but a
// regular file (looking into a pipe would take its bytes).
bool IsAgeFile(const std::string& path);

// Encrypts inName into the age file outName with one passphrase recipient (the passphrase
// as its UTF-8 bytes, any length). Outcomes and their checks are those of EncryptFileCommand;
// read and write failures raise InOutError, a cancel OperationCancelled, a bad work factor
// AgeError. outName is untouched unless the command succeeds.
FileCommandOutcome EncryptAgeFileCommand(std::string_view inName, std::string_view outName,
                                         std::string_view passphrase,
                                         const AgeCommandOptions& options = {});

// Decrypts the age file inName (binary or armored) into outName. A passphrase that does not
// open it is IncorrectPassphrase; a file that is not age, is damaged or altered (header,
// MAC, any chunk, cut short, data after the end) raises AgeError, one asking for too much
// work WorkFactorTooHigh. In every case but Decrypted nothing appears under outName, not
// even the chunks before the damage: they go to a temporary file that is then discarded.
FileCommandOutcome DecryptAgeFileCommand(std::string_view inName, std::string_view outName,
                                         std::string_view passphrase,
                                         const AgeCommandOptions& options = {});

// Opens the age file inName and reads it to the end as DecryptAgeFileCommand does, writing
// nothing: Decrypted (with options.plaintextDigest set), IncorrectPassphrase, CannotOpenIn,
// EmptyInName, or the same errors.
FileCommandOutcome VerifyAgeFileCommand(std::string_view inName, std::string_view passphrase,
                                        const AgeCommandOptions& options = {});

// The same between file descriptors (standard input and output); neither is closed.
// Encrypted or Decrypted, IncorrectPassphrase, or the errors above. Decrypting to a
// descriptor releases each batch of chunks once it is authenticated, so damage further on
// raises AgeError after earlier plaintext has been written: a caller that must release
// nothing writes to an OutputFile first.
FileCommandOutcome EncryptAgeStream(platform::FileView inFd, platform::FileView outFd,
                                    std::string_view passphrase,
                                    const AgeCommandOptions& options = {});
// The same into any sink (an OutputFile's, for a named result).
FileCommandOutcome EncryptAgeStream(platform::FileView inFd, ByteSink& out,
                                    std::string_view passphrase,
                                    const AgeCommandOptions& options = {});
// The same from a source that may have been looked at first (see PeekingReader), read as a
// pipe is: one piece at a time, on parallel.threads threads.
FileCommandOutcome EncryptAgeStream(ByteSource& in, ByteSink& out, std::string_view passphrase,
                                    const AgeCommandOptions& options = {});
FileCommandOutcome DecryptAgeStream(ByteSource& in, ByteSink& out, std::string_view passphrase,
                                    const AgeCommandOptions& options = {});

}  // namespace norvane::age
