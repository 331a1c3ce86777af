#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where a passphrase is read from besides the terminal: a file named on the command line, or a
// descriptor the calling program left open.
namespace norvane::platform {

// A passphrase file, open for reading for as long as this exists.
class PassphraseFile {
 public:
  explicit PassphraseFile(const std::string& path) noexcept;
  ~PassphraseFile();
  PassphraseFile(const PassphraseFile&) = delete;
  PassphraseFile& operator=(const PassphraseFile&) = delete;

  bool IsOpen() const noexcept { return descriptor_ >= 0; }
  // The system's error number when the open failed.
  int OpenError() const noexcept { return openError_; }
  int Descriptor() const noexcept { return descriptor_; }
  // The permission bits (07777, in the owner-group-others form) of a regular file; empty for
  // anything else, and where the system keeps no such bits.
  std::optional<std::uint32_t> RegularFileMode() const noexcept;

 private:
  int descriptor_ = -1;
  int openError_ = 0;
};

// Whether a passphrase may come from a descriptor the caller names: the system passes
// numbered descriptors on to the programs it starts.
bool PassphraseDescriptorsSupported() noexcept;

}  // namespace norvane::platform
