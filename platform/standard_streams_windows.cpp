#include <fcntl.h>
#include <io.h>

#include "platform/standard_streams.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

// The C runtime starts the standard streams in text mode, which would turn every LF of a
// container or a Base64 line into CR LF and stop reading at a 0x1A byte. Binary, they carry
// the same bytes as on every other system.
const bool kStreamsAreBinary = [] {
  for (int stream : {kStandardInput, kStandardOutput, kStandardError})
    ::_setmode(stream, _O_BINARY);
  return true;
}();

// The descriptors are the C runtime's numbers of the standard streams, or handles (see
// terminal_windows.cpp): windows::AsHandle takes both.
HANDLE HandleOf(int descriptor) noexcept {
  return windows::AsHandle(FileView(descriptor));
}

}  // namespace

// _isatty holds for any character device, NUL among them; only a console is a terminal.
bool IsTerminal(int descriptor) noexcept {
  return windows::IsConsole(HandleOf(descriptor));
}

void WriteUnchecked(int descriptor, std::string_view text) noexcept {
  (void)kStreamsAreBinary;
  const HANDLE handle = HandleOf(descriptor);
  if (windows::IsConsole(handle))
    return windows::WriteConsoleUtf8(handle, text.data(), text.size());
  DWORD written = 0;
  (void)::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace norvane::platform
