// Writes one of norvane-cli's generated documents to standard output: the manual page or a
// shell's completion script. The build runs it; it is not installed.
#include <iostream>
#include <string_view>

#include "cli/manual.h"
#include "crypto/cipher_list.h"

int main(int argc, char** argv) {
  using namespace norvane::cli;
  const std::string_view what = argc == 2 ? argv[1] : "";
  std::vector<std::string> ciphers;
  for (const auto& cipher : norvane::CreateCipherComponents())
    ciphers.push_back(cipher->Algorithm());
  if (what == "man") {
    std::cout << ManualPage(NORVANE_VERSION, NORVANE_RELEASE_DATE);
  } else if (what == "bash") {
    std::cout << CompletionScript(Shell::Bash, ciphers);
  } else if (what == "zsh") {
    std::cout << CompletionScript(Shell::Zsh, ciphers);
  } else if (what == "fish") {
    std::cout << CompletionScript(Shell::Fish, ciphers);
  } else {
    std::cerr << "usage: norvane-cli-docs man|bash|zsh|fish\n";
    return 2;
  }
  return std::cout.flush() ? 0 : 1;
}
