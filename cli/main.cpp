#include <string>
#include <vector>

#include "cli/run.h"
#include "crypto/secret_bytes.h"

int main(int argc, char** argv) {
  // Before any passphrase is read: a crash at the prompt or mid-file leaves no core.
  norvane::KeepProcessOutOfCoreDumps();
  return norvane::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
}
