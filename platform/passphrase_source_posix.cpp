/*
 * Opens a passphrase file once, in the constructor, and keeps either its descriptor or the errno
 * of the failed open; the destructor closes what was opened.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/passphrase_source.h"

namespace norvane::platform {

PassphraseFile::PassphraseFile(const std::string& path) noexcept
    : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (descriptor_ < 0) openError_ = errno;
}

PassphraseFile::~PassphraseFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::uint32_t> PassphraseFile::RegularFileMode() const noexcept {
  struct stat status {};
  // Asked of the descriptor, not the path, so the mode is that of the file opened; the -1 of a
  // failed open gives empty.
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint32_t>(status.st_mode & 07777);
}

bool PassphraseDescriptorsSupported() noexcept {
  return true;
}

}  // namespace norvane::platform
