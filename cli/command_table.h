#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/jobs/file_job.h"

namespace norvane::cli {

// The cipher a command uses without -c. Help, the manual page and the parser all take it from
// here.
inline constexpr char kDefaultCipher[] = "Rijndael";
// -c's value, and the default, of the commands that read a container: the cipher whose check
// block matches.
inline constexpr char kAutoCipher[] = "auto";

enum class Command {
  None,
  EncryptFile,
  DecryptFile,
  Migrate,
  EncryptText,
  DecryptText,
  Verify,
  Rekey,
  Ciphers,
  Estimate,
  GeneratePassphrase,
};

enum class Option {
  Cipher,
  PassphraseFile,
  PassphraseFd,
  Out,
  Force,
  Recursive,
  Raw,
  Verbose,
  Quiet,
  Threads,
  Format,
  WorkFactor,
  Length,
  NewCipher,
  Armor,
  MaxWorkFactor,
  NewPassphrase,
  NewPassphraseFile,
  NewPassphraseFd,
  Help,
  Version,
};
inline constexpr std::size_t kOptionCount = static_cast<std::size_t>(Option::Version) + 1;

// What a shell should offer after an option or for an operand.
enum class Completion { Nothing, File, Folder, Cipher, Number, FormatName };

// --format's values, as the parser takes them.
inline constexpr const char* kFormatNames[] = {"container", "age"};

struct OptionRow {
  Option option;
  char shortName;            // '\0' when there is none
  const char* longName;      // without the dashes
  const char* valueName;     // nullptr for a flag; otherwise the value's name in help ("OUT")
  Completion value;          // what the value is, for completions
  const char* help;          // for --help; lines after the first are indented under it
  const char* defaultValue;  // shown as "(default: ...)", or nullptr
  const char* manual;        // the manual page's longer text, or nullptr to use help
};

struct ExitStatusRow {
  int status;
  const char* meaning;
};

struct Arguments;

// What a command takes after its name.
enum class Operands {
  None,
  OptionalFile,  // at most one
  Files,         // one or more
};

// -c's default: kDefaultCipher, or kAutoCipher for the commands that read containers (which
// alone may be given 'auto').
enum class CipherDefault { Named, Auto };

// When a command takes the age options --work-factor and --armor.
enum class AgeOptions {
  WithFormatAge,
  WorkFactorAlone,  // --work-factor without --format age too: age files among its FILEs
  Always,           // the command writes age files whatever --format says
};

// Runs a parsed command line and gives its exit status.
using CommandRunner = int (*)(const Arguments&);
// What is wrong with a file command's operands and -o, or "" when nothing is.
using OperandCheck = std::string (*)(const Arguments&);

// How the parser and Run treat a command.
struct CommandHandling {
  Operands operands;
  CipherDefault cipherDefault;
  AgeOptions ageOptions;
  OperandCheck checkOperands;  // Operands::Files only; nullptr for the others
  CommandRunner run;
  // What a file command asks the front door to do with each file, which also gives its
  // default OUT and the files it takes from a walk; nothing for the other commands.
  std::optional<jobs::Action> action;
};

struct CommandRow {
  Command command;
  const char* name;
  const char* operands;  // as in the synopsis: "IN...", "[FILE]", ""
  Completion operandCompletion;
  const char* summary;      // one line for the list of commands
  const char* description;  // paragraphs separated by blank lines, for help and the manual
  std::vector<Option> options;
  std::vector<ExitStatusRow> exitStatuses;  // the statuses this command can give
  const char* statusNote;                   // a line after the statuses, or nullptr
  CommandHandling handling;
};

// How to add a command: give it a Command value and add its row to Commands() in
// command_table.cpp: the options it accepts (existing OptionRow rows, or new ones), the exit
// statuses it can give, what its operands are, -c's default, its age options, the check of
// its file operands, the front door's action of a file command and the function that runs it
// (declared in run.h; WithCiphers<> for one that needs the cipher list). Run, help, the manual page
// and the shell completions follow from the row by themselves; the parser refuses every option the
// row does not list. How to add an option: an Option value, an OptionRow row in Options(), a field
// in Arguments and its case in the parser's Apply (arguments.cpp). An option with a value may be
// given once; a flag any number of times.
std::span<const CommandRow> Commands();
std::span<const OptionRow> Options();
// Options accepted without a command, and by every command.
std::span<const Option> GlobalOptions();
// Every status the tool can give, for the tool's help and the manual page.
std::span<const ExitStatusRow> ExitStatuses();

const CommandRow* FindCommand(std::string_view name) noexcept;
const CommandRow& RowOf(Command command);  // Command::None is not a row
const OptionRow& RowOf(Option option);
const OptionRow* FindLongOption(std::string_view name) noexcept;
const OptionRow* FindShortOption(char name) noexcept;
bool Accepts(const CommandRow& command, Option option) noexcept;
// The row's action; nothing for a command that is no file command, and for Command::None.
std::optional<jobs::Action> ActionOf(Command command) noexcept;
// Commands whose -c may be 'auto', and is so by default: they read existing containers.
// False for Command::None.
bool ReadsContainers(Command command) noexcept;

// The tool's description for the manual page: paragraphs, each a heading-less block of text.
struct ManualSection {
  const char* heading;  // "FILES AND STREAMS"
  const char* text;     // paragraphs separated by blank lines
};
std::span<const ManualSection> ManualSections();

struct Example {
  const char* what;
  const char* commandLine;
};
std::span<const Example> Examples();

}  // namespace norvane::cli
