#include <atomic>

#include "platform/terminal.h"
#include "platform/windows_calls.h"

namespace norvane::platform {

namespace {

// The console's own input and output, whatever the standard streams were redirected to; the
// console is the user's, as a terminal is on other systems. The descriptors are the handles
// themselves, as FileView takes them: a handle's value fits an int on 64-bit Windows too (the
// system keeps them so for 32-bit programs, HandleToLong).
int OpenConsole(const wchar_t* name) noexcept {
  const HANDLE handle =
      ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  return handle == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(::HandleToLong(handle));
}

HANDLE ConsoleOf(int descriptor) noexcept {
  return ::LongToHandle(descriptor);
}

// The console whose echo is off and its mode before, for a console event that ends the
// program while the prompt waits: the console outlives the process, so its echo is put back
// first.
std::atomic<HANDLE> echoConsole{nullptr};
std::atomic<DWORD> echoSavedMode{0};

BOOL WINAPI RestoreEchoOnEvent(DWORD /*event*/) {
  const HANDLE console = echoConsole.load();
  if (console != nullptr) ::SetConsoleMode(console, echoSavedMode.load());
  return FALSE;  // the next handler, or the system's, goes on with the event
}

}  // namespace

PromptTerminal::PromptTerminal() noexcept {
  input_ = OpenConsole(L"CONIN$");
  output_ = input_ < 0 ? -1 : OpenConsole(L"CONOUT$");
  if (output_ < 0 && input_ >= 0) {
    ::CloseHandle(ConsoleOf(input_));
    input_ = -1;
  }
}

PromptTerminal::~PromptTerminal() {
  if (input_ >= 0) ::CloseHandle(ConsoleOf(input_));
  if (output_ >= 0) ::CloseHandle(ConsoleOf(output_));
}

bool PromptTerminal::IsOpen() const noexcept {
  return input_ >= 0 && output_ >= 0;
}

int PromptTerminal::Output() const noexcept {
  return output_;
}

int PromptTerminal::Input() const noexcept {
  return input_;
}

EchoOff::EchoOff(const PromptTerminal& terminal) noexcept : input_(terminal.Input()) {
  const HANDLE console = ConsoleOf(input_);
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return;
  echoSavedMode = mode;
  echoConsole = console;
  ::SetConsoleCtrlHandler(RestoreEchoOnEvent, TRUE);
  // A line is still read whole, with its editing keys; only the echo goes.
  off_ = ::SetConsoleMode(console, (mode & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT) != 0;
}

EchoOff::~EchoOff() {
  const HANDLE console = echoConsole.exchange(nullptr);
  if (console != nullptr) ::SetConsoleMode(console, echoSavedMode.load());
  ::SetConsoleCtrlHandler(RestoreEchoOnEvent, FALSE);
}

}  // namespace norvane::platform
