#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/passphrase_source.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

PassphraseFile::PassphraseFile(const std::string& path) noexcept {
  descriptor_ = ::_wopen(windows::Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor_ < 0) openError_ = errno;
}

PassphraseFile::~PassphraseFile() {
  if (descriptor_ >= 0) ::_close(descriptor_);
}

// Windows keeps access lists rather than permission bits, so there is no mode to judge.
std::optional<std::uint32_t> PassphraseFile::RegularFileMode() const noexcept {
  return std::nullopt;
}

// A Windows program hands its children handles, not numbered descriptors.
bool PassphraseDescriptorsSupported() noexcept {
  return false;
}

}  // namespace norvane::platform
