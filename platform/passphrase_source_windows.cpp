#include <cerrno>

#include "platform/passphrase_source.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

// The descriptor is the handle itself, as FileView takes it (see terminal_windows.cpp).
PassphraseFile::PassphraseFile(const std::string& path) noexcept {
  try {
    const HANDLE handle =
        ::CreateFileW(windows::Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      openError_ = windows::ErrnoOf(::GetLastError());
      return;
    }
    descriptor_ = static_cast<int>(::HandleToLong(handle));
  } catch (...) {
    openError_ = ENOMEM;
  }
}

PassphraseFile::~PassphraseFile() {
  if (descriptor_ >= 0) ::CloseHandle(::LongToHandle(descriptor_));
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
