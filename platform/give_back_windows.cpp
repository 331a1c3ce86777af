#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/give_back.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

// Copies everything from one handle to another after the bytes given, then closes both. A
// reader that stops early makes the write fail, which ends the copy.
// What passes through may be the plaintext a command is about to encrypt, so both buffers
// are wiped (SecureZeroMemory is never optimised away); platform/ sits below SecretBytes.
void Relay(HANDLE from, HANDLE to, std::string first) {
  std::vector<std::uint8_t> buffer(65536);
  try {
    const File source(windows::AsNative(from));
    const File sink(windows::AsNative(to));
    WriteFully(sink, first.data(), first.size());
    for (std::size_t got; (got = ReadFully(source, buffer.data(), buffer.size())) > 0;) {
      WriteFully(sink, buffer.data(), got);
      if (got < buffer.size()) break;
    }
  } catch (const std::exception&) {
  }
  ::SecureZeroMemory(first.data(), first.size());
  ::SecureZeroMemory(buffer.data(), buffer.size());
}

}  // namespace

void GiveBack(FileView file, std::string_view bytes) {
  if (bytes.empty()) return;
  const HANDLE handle = windows::AsHandle(file);
  LARGE_INTEGER back{};
  back.QuadPart = -static_cast<LONGLONG>(bytes.size());
  if (::GetFileType(handle) == FILE_TYPE_DISK &&
      ::SetFilePointerEx(handle, back, nullptr, FILE_CURRENT))
    return;
  // Only standard input can be swapped for a pipe: Windows has no dup2 onto a handle's value.
  if (handle != ::GetStdHandle(STD_INPUT_HANDLE)) throw InOutError::FromSystemError(ENOTSUP);
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 0))
    throw InOutError::FromSystemError(windows::ErrnoOf(::GetLastError()));
  ::SetStdHandle(STD_INPUT_HANDLE, readEnd);
  std::thread(Relay, handle, writeEnd, std::string(bytes)).detach();
}

}  // namespace norvane::platform
