// --help, the manual page and the completions all come from the command table: each shows
// every option a command takes, and none that it refuses.
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "cli/arguments.h"
#include "cli/manual.h"
#include "cli/usage.h"
#include "tests/support/temp_folder.h"

namespace norvane::cli {
namespace {

// A value each option takes, so that only whether it applies is in question.
std::string ValidValue(Option option) {
  // Cipher, format and length have values of their own here; every other option is given 3.
  switch (option) {
    case Option::Cipher:
    case Option::NewCipher:
      return "Gost";
    case Option::Format:
      return "age";
    case Option::Length:
      return "20";
    default:
      return "3";
  }
}

// The space or newline after the name keeps a longer option from counting as a shorter one:
// --new-passphrase-file must not pass for --new-passphrase.
bool Mentions(const std::string& text, const OptionRow& option) {
  return text.find(std::string("--") + option.longName + " ") != std::string::npos ||
         text.find(std::string("--") + option.longName + "\n") != std::string::npos;
}

// Every command is paired with every option, and the table's answer from Accepts is held against
// both the help text and the parser.
TEST(Help, EachCommandShowsTheOptionsItAcceptsAndNoOther) {
  for (const CommandRow& command : Commands()) {
    SCOPED_TRACE(command.name);
    const std::string help = HelpText(command.command);
    for (const OptionRow& option : Options()) {
      const bool accepted = Accepts(command, option.option);
      // --version is left out of a command's help even where the table accepts it, so it is
      // expected to be absent there.
      EXPECT_EQ(Mentions(help, option), accepted && option.option != Option::Version)
          << option.longName;
      // What help shows, the parser takes, and the other way round.
      std::vector<std::string> args = {command.name, std::string("--") + option.longName};
      if (option.valueName != nullptr) args.push_back(ValidValue(option.option));
      // An operand in square brackets, such as [FILE], may be left out. Where one is required it
      // is supplied, so that its absence is not what the parser reports.
      if (command.operandCompletion == Completion::File && *command.operands != '[') {
        args.push_back("in");
      }
      const std::string error = ParseArguments(args).error;
      // Only the words "does not apply" count as a refusal of the option.
      EXPECT_EQ(error.find("does not apply") == std::string::npos, accepted) << error;
    }
    // The search includes the line break and the column spacing, so it finds the row for status 3
    // and not some other 3 in the text.
    EXPECT_EQ(help.find("\n  3    ") != std::string::npos,
              command.command == Command::EncryptFile || ReadsContainers(command.command));
    EXPECT_NE(help.find("\n  0    success\n"), std::string::npos);
    EXPECT_EQ(
        help.find("\n  130  interrupted") != std::string::npos,
        command.command != Command::Ciphers && command.command != Command::GeneratePassphrase);
  }
}

// Name and summary must share one line: a summary that was cut or wrapped would no longer end it.
TEST(Help, ListsEveryCommandWholeBesideItsSummary) {
  const std::string help = HelpText(Command::None);
  for (const CommandRow& command : Commands()) {
    const std::size_t at = help.find(std::string("\n  ") + command.name + " ");
    ASSERT_NE(at, std::string::npos) << command.name;
    // at is itself the position of a newline, so the search for the end of the line starts one
    // further on.
    const std::size_t end = help.find('\n', at + 1);
    EXPECT_TRUE(help.substr(at, end - at).ends_with(command.summary)) << command.name;
  }
}

// What the help says of each command must be what the command does.
TEST(Help, SaysWhatEachCommandDoes) {
  const std::string tool = HelpText(Command::None);
  EXPECT_NE(tool.find("decrypt IN into OUT (default IN without ~nrv or .age)"), std::string::npos);
  EXPECT_NE(tool.find("(FILE~nrv gives FILE.age)"), std::string::npos);
  EXPECT_NE(tool.find("for verify, a file that the\n       passphrase does not open"),
            std::string::npos)
      << tool;
  EXPECT_NE(HelpText(Command::Migrate).find("standard output, except for migrate"),
            std::string::npos);
  EXPECT_NE(ManualPage("1.0", "2026-01-01").find("not for migrate"), std::string::npos);
  // These commands do not report a file as encrypted, so their help must not quote that message.
  for (const Command command : {Command::DecryptFile, Command::Migrate, Command::Rekey}) {
    EXPECT_EQ(HelpText(command).find("File encrypted"), std::string::npos) << RowOf(command).name;
  }
}

TEST(Manual, HasItsSectionsAndExamplesKeepTheirQuotes) {
  const std::string page = ManualPage("9.9");
  for (const char* section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH OPTIONS\n", ".SH EXIT STATUS\n",
                              ".SH EXAMPLES\n", ".SH SEE ALSO\n", ".TP\n.B 143\n"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  // In the page's source \e stands for a printed backslash, so the reader sees printf '%s\n'.
  EXPECT_NE(page.find(".EX\nprintf '%s\\en' \"$PW\""), std::string::npos);
  for (const OptionRow& option : Options()) {
    // Hyphens are escaped in the page, so work-factor is looked for as \fB\-\-work\-factor.
    std::string escaped = "\\fB\\-\\-";
    for (const char c : std::string(option.longName))
      escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
  }
  // No line may start with a control character the text did not mean.
  for (std::size_t at = page.find("\n'"); at != std::string::npos; at = page.find("\n'", at + 1)) {
    ADD_FAILURE() << page.substr(at, 40);
  }

  // What man itself makes of it, when man is there: no warnings.
  test::TempFolder folder;
  // The temporary stream closes at the end of the statement, so the page is complete on disk
  // before man reads it.
  std::ofstream(folder / "page.1") << page;
  // Standard error is sent to the pipe before standard output is discarded, so grep sees only the
  // warnings. Any line there gives status 1; without man the check passes.
  const std::string command =
      "command -v man >/dev/null || exit 0; LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings " +
      (folder / "page.1") + " 2>&1 >/dev/null | grep . && exit 1; exit 0";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(Completions, EveryShellReadsItsScript) {
  const std::vector<std::string> ciphers = {"Blowfish", "Gost"};
  const std::pair<Shell, const char*> shells[] = {
      {Shell::Bash, "bash -n"}, {Shell::Zsh, "zsh -n"}, {Shell::Fish, "fish --no-execute"}};
  test::TempFolder folder;
  for (const auto& [shell, check] : shells) {
    const std::string script = CompletionScript(shell, ciphers);
    // The names must appear in the order they were given, separated by single spaces.
    EXPECT_NE(script.find("Blowfish Gost"), std::string::npos);
    EXPECT_NE(script.find("passphrase-file"), std::string::npos);
    std::ofstream(folder / "script") << script;
    // Takes the first word of the check, so "fish --no-execute" gives fish; a shell that is not
    // installed is passed over.
    const std::string program = std::string(check).substr(0, std::string(check).find(' '));
    const std::string command =
        "command -v " + program + " >/dev/null || exit 0; " + check + " " + (folder / "script");
    EXPECT_EQ(std::system(command.c_str()), 0) << check;
  }
  // bash offers a command's options after it, and cipher names after -c.
  std::ofstream(folder / "script") << CompletionScript(Shell::Bash, ciphers);
  // Plays the part of bash by filling COMP_WORDS and COMP_CWORD, the index of the word being
  // completed, and calling the function directly. The text is later wrapped in single quotes, so
  // it must contain none itself.
  const std::string probe =
      "source " + (folder / "script") +
      "; COMP_WORDS=(norvane-cli decrypt-text --r); COMP_CWORD=2; _norvane_cli;"
      " [ \"${COMPREPLY[*]}\" = --raw ] || exit 1;"
      " COMP_WORDS=(norvane-cli encrypt-file -c G); COMP_CWORD=3; _norvane_cli;"
      " [ \"${COMPREPLY[*]}\" = Gost ]";
  // Unlike the syntax checks above, this has no test for the shell first, so bash must be
  // installed.
  EXPECT_EQ(std::system(("bash -c '" + probe + "'").c_str()), 0);
}

}  // namespace
}  // namespace norvane::cli
