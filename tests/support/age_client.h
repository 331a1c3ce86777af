#pragma once

#include <string>
#include <vector>

namespace norvane::age::test {

struct AgeClientRun {
  int exitStatus = -1;   // -1 when it did not end normally or in time
  std::string terminal;  // everything it wrote to the terminal
};

// Runs Debian's age client with args in a pseudo-terminal, since it reads passphrases only
// from a terminal, and answers each passphrase prompt with passphrase.
AgeClientRun RunAgeClient(const std::vector<std::string>& args, const std::string& passphrase);

}  // namespace norvane::age::test
