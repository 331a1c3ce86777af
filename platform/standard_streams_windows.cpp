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

}  // namespace

bool IsTerminal(int descriptor) noexcept {
  // _isatty holds for any character device, NUL among them; only a console is a terminal.
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(handle, &mode) != 0;
}

void WriteUnchecked(int descriptor, std::string_view text) noexcept {
  (void)kStreamsAreBinary;
  (void)::_write(descriptor, text.data(), static_cast<unsigned>(text.size()));
}

}  // namespace norvane::platform
