// The completions as a person meets them: Tab typed in an interactive bash on a
// pseudo-terminal, the line then run. norvane-cli is a shell function there that prints each
// argument it gets in brackets, so what completion made of the line is read back exactly.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/manual.h"
#include "crypto/cipher_list.h"
#include "tests/support/temp_folder.h"

namespace norvane::cli {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> CipherNames() {
  std::vector<std::string> names;
  for (const auto& cipher : CreateCipherComponents()) names.push_back(cipher->Algorithm());
  return names;
}

// A shell run as a person runs it, on a pseudo-terminal, in folder, with HOME there too.
class InteractiveShell {
 public:
  InteractiveShell(const std::string& folder, const std::vector<std::string>& argv) {
    pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      ::setenv("HOME", folder.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
      ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
      ::setenv("TERM", "dumb", 1);
      ::setenv("PS1", "$ ", 1);
      ::setenv("INPUTRC", "/dev/null", 1);
      std::vector<char*> args;
      for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
  }
  ~InteractiveShell() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool Started() const { return pid_ > 0; }

  void Type(const std::string& keys) {
    for (std::size_t done = 0; done < keys.size();) {
      const ssize_t n = ::write(master_, keys.data() + done, keys.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }

  // What the terminal shows until marker appears (within a deadline), and then until it has
  // been quiet for a moment: the shell is back at its prompt.
  std::string ReadUntil(const std::string& marker) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool found = false;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, found ? 200 : 100) <= 0) {
        if (found) break;
        continue;
      }
      char buffer[4096];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
      found = seen.find(marker) != std::string::npos;
    }
    return seen;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

// The arguments the line gave norvane-cli once Tab had completed it: the function prints
// them in brackets and ends with "|", which nothing typed contains.
std::string ArgumentsAfterTab(InteractiveShell& shell, const std::string& line) {
  shell.Type(line + "\t\n");
  const std::string seen = shell.ReadUntil(">|");
  const std::size_t end = seen.find(">|");
  if (end == std::string::npos) return "no output: " + seen;
  const std::size_t start = seen.rfind('\n', end);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return seen.substr(from, end + 1 - from);
}

struct ShellUnderTest {
  const char* name;
  Shell shell;
  const char* scriptName;
  std::vector<std::string> argv;
  std::string setup;  // loads the script and defines norvane-cli as a function
};

std::vector<ShellUnderTest> Shells() {
  return {
      {"bash",
       Shell::Bash,
       "completion.bash",
       {"bash", "--norc", "--noprofile", "-i"},
       "source completion.bash; norvane-cli() { printf '<%s>' \"$@\"; echo '|'; }\n"},
      {"zsh",
       Shell::Zsh,
       "_norvane-cli",
       {"zsh", "-f", "-i"},
       "fpath=($PWD $fpath); autoload -U compinit; compinit -u -D; "
       "norvane-cli() { printf '<%s>' \"$@\"; echo '|'; }\n"},
      {"fish",
       Shell::Fish,
       "completion.fish",
       {"fish", "--no-config", "-i"},
       "source completion.fish; function norvane-cli; printf '<%s>' $argv; echo '|'; end\n"},
  };
}

TEST(Completions, TabInInteractiveShellsCompletesWhatTheToolTakes) {
  const struct {
    const char* typed;
    const char* arguments;
    bool fishToo;  // fish also matches inside words, so a word that matches none is no case
  } cases[] = {
      // A name with a space stays one name.
      {"norvane-cli encrypt-file my", "<encrypt-file><my file.txt>", true},
      {"norvane-cli encrypt-file -o my", "<encrypt-file><-o><my file.txt>", true},
      {"norvane-cli decrypt-file rep", "<decrypt-file><report.pdf~nrv>", true},
      // Cipher names in any letter case, as the tool takes them.
      {"norvane-cli encrypt-file -c r", "<encrypt-file><-c><Rijndael>", true},
      {"norvane-cli decrypt-text --cipher MIS", "<decrypt-text><--cipher><Misty1>", true},
      // auto only where the command reads containers.
      {"norvane-cli decrypt-file -c au", "<decrypt-file><-c><auto>", true},
      {"norvane-cli verify -c AU", "<verify><-c><auto>", true},
      {"norvane-cli encrypt-file -c au", "<encrypt-file><-c><au>", false},
      {"norvane-cli rekey --new-cipher au", "<rekey><--new-cipher><au>", false},
      // --format's values.
      {"norvane-cli encrypt-file --format a", "<encrypt-file><--format><age>", true},
      {"norvane-cli estimate --format C", "<estimate><--format><container>", true},
      // Commands and options.
      {"norvane-cli gen", "<generate-passphrase>", true},
      {"norvane-cli decrypt-text --ra", "<decrypt-text><--raw>", true},
  };
  for (const ShellUnderTest& shell : Shells()) {
    SCOPED_TRACE(shell.name);
    if (std::system(("command -v " + std::string(shell.name) + " >/dev/null").c_str()) != 0) {
      std::printf("skipped: %s is not installed\n", shell.name);
      continue;
    }
    test::TempFolder folder;
    test::WriteFile(folder / "my file.txt", "x");
    test::WriteFile(folder / "report.pdf~nrv", "x");
    std::ofstream(folder / shell.scriptName) << CompletionScript(shell.shell, CipherNames());

    InteractiveShell terminal(folder.Path(), shell.argv);
    ASSERT_TRUE(terminal.Started());
    terminal.Type(shell.setup);
    terminal.Type("echo READ''Y\n");
    ASSERT_NE(terminal.ReadUntil("READY\r\n").find("READY\r\n"), std::string::npos);
    for (const auto& c : cases) {
      if (shell.shell == Shell::Fish && !c.fishToo) continue;
      EXPECT_EQ(ArgumentsAfterTab(terminal, c.typed), c.arguments) << c.typed;
    }
    // --option=value, as bash and zsh split it.
    if (shell.shell != Shell::Fish) {
      EXPECT_EQ(ArgumentsAfterTab(terminal, "norvane-cli encrypt-file --cipher=gO"),
                "<encrypt-file><--cipher=Gost>");
      EXPECT_EQ(ArgumentsAfterTab(terminal, "norvane-cli encrypt-file --passphrase-file=my"),
                "<encrypt-file><--passphrase-file=my file.txt>");
    }
  }
}

}  // namespace
}  // namespace norvane::cli
