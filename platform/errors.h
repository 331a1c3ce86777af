#pragma once

#include <string>

#include "platform/error.h"

namespace norvane {

// A read or write of a file that went wrong: "Read beyond end of file", "Disk full",
// "I/O error <n>" or one of the named errors.
class InOutError : public Exception {
 public:
  // A failed system call; the number is the system's (errno, or GetLastError on Windows).
  // Not-found, bad-name, too-many-open and access errors get their names, everything else
  // "I/O error <n>"; a file that can grow no further (no space, quota or size limit) is
  // "Disk full".
  static InOutError FromSystemError(int errorNumber);
  // A read that ended before the bytes it had to have.
  static InOutError ReadBeyondEndOfFile();
  // A write that transferred fewer bytes than asked.
  static InOutError DiskFull();

  // The same, met while creating or naming a command's result rather than reading its input.
  static InOutError FromOutputSystemError(int errorNumber);

  // The system's number for FromSystemError, 0 for the other two.
  int SystemErrorNumber() const noexcept { return systemErrorNumber_; }
  // True when the error was met on the result's side: a program naming the file concerned
  // names the output for it.
  bool OnOutput() const noexcept { return onOutput_; }
  // True for the failures that only writing gives (no space or quota left, a file too large,
  // a read-only file system, a reader gone): a failure met where the side is not known is
  // then the output's.
  bool OnlyWritingGives() const noexcept;
  // The system's own words for that number ("Too many open files"), empty for 0: what a
  // program can add to the message when it has room to name the reason.
  std::string SystemReason() const;

 private:
  InOutError(ErrorCode code, int systemErrorNumber);
  int systemErrorNumber_;
  bool onOutput_ = false;
};

// The out name was taken when the result was to be named, and replacing was not allowed:
// "The out file exists". The file found there is kept as it was.
class OutputExists : public Exception {
 public:
  OutputExists() : Exception(ErrorCode::OutputExists) {}
};

// A long-running command stopped because its progress callback asked it to:
// "Operation cancelled". Nothing is left behind under the output name.
class OperationCancelled : public Exception {
 public:
  OperationCancelled() : Exception(ErrorCode::OperationCancelled) {}
};

}  // namespace norvane
