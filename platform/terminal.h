#pragma once

// The terminal a passphrase is typed on: the user's own, even when the standard streams are
// pipes or files.
namespace norvane::platform {

class PromptTerminal {
 public:
  // IsOpen() is false when the process has no terminal to ask on.
  PromptTerminal() noexcept;
  ~PromptTerminal();
  PromptTerminal(const PromptTerminal&) = delete;
  PromptTerminal& operator=(const PromptTerminal&) = delete;

  bool IsOpen() const noexcept;
  // The descriptors the prompt is written to and the line is read from; the same one where
  // the system has one for both.
  int Output() const noexcept;
  int Input() const noexcept;

 private:
  int input_ = -1;
  int output_ = -1;
};

// While one exists, what is typed on the terminal is not shown. The terminal is put back
// however the prompt ends, a signal or a console event that ends the program included. One at
// a time.
class EchoOff {
 public:
  explicit EchoOff(const PromptTerminal& terminal) noexcept;
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

  // False when the terminal's settings could not be read: echo is then left as it was, and
  // the passphrase is not to be asked for.
  bool IsOff() const noexcept { return off_; }

 private:
  int input_;
  bool off_ = false;
};

}  // namespace norvane::platform
