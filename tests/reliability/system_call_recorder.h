#pragma once

#include <string>
#include <vector>

namespace norvane::test {

// The system calls by which a result becomes durable, as this process makes them: a test
// executable that links system_call_recorder.cpp has its fsync, syncfs, fchmod, openat,
// linkat, renameat and renameat2 pass through a recorder before they reach the C library, as an
// LD_PRELOAD shim would.
struct SystemCallRecorder {
  // Starts a recording; while one runs, unnamed temporary files (O_TMPFILE) can be made to
  // fail as on a file system that has none.
  static void Start(bool withoutUnnamedFiles);
  // Stops it and returns its entries in order: "create 0600" (with the mode asked for),
  // "fchmod 0644", "fsync file", "fsync folder", "syncfs", "link", "rename".
  static std::vector<std::string> Stop();
};

}  // namespace norvane::test
