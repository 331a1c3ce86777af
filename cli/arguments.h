#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/commands/passphrase_generator.h"
#include "cli/command_table.h"

namespace norvane::cli {

enum class PassphraseSource { Terminal, File, Descriptor };

// What a file is written as: Norvane's container, or an age file.
enum class FileFormat { Container, Age };

// The scrypt work factors of age files: what is written without --work-factor, and the most
// a file may ask for without --max-work-factor.
inline constexpr int kDefaultAgeWorkFactor = 18;
inline constexpr int kDefaultAgeMaxWorkFactor = 22;

// What the command line asks for. Parsing checks only the form; whether the cipher exists or a
// file can be read is the business of the command that runs.
struct Arguments {
  Command command = Command::None;
  bool help = false;
  bool version = false;
  // kDefaultCipher, or kAutoCipher for the commands that read containers, unless -c says.
  std::string cipher = kDefaultCipher;
  PassphraseSource passphraseSource = PassphraseSource::Terminal;
  std::string passphraseFile;
  int passphraseFd = -1;
  // rekey: the new container's cipher (nothing: the old one's).
  std::optional<std::string> newCipher;
  std::optional<std::string> out;
  bool force = false;
  bool recursive = false;  // INs may be folders
  bool raw = false;
  bool verbose = false;
  bool quiet = false;
  unsigned threads = 0;  // 0: one per core (see DefaultThreadCount)
  FileFormat format = FileFormat::Container;
  std::optional<int> workFactor;  // age's scrypt work factor; age's default when not given
  std::size_t length = kGeneratedPassphraseDefaultLength;
  bool armor = false;
  int maxWorkFactor = kDefaultAgeMaxWorkFactor;
  // rekey and migrate: where the new passphrase comes from. Nothing given: rekey asks on the
  // terminal, migrate keeps the old one.
  std::optional<PassphraseSource> newPassphraseSource;
  std::string newPassphraseFile;
  int newPassphraseFd = -1;
  // IN of the file commands (one or more), FILE of the text commands (at most one).
  std::vector<std::string> inputs;
};

struct ParseResult {
  Arguments arguments;
  std::string error;  // empty when the command line is well formed
  bool Ok() const noexcept { return error.empty(); }
};

// The arguments after the program name. Never throws for any input except on exhausted memory.
ParseResult ParseArguments(const std::vector<std::string>& args);

// -c auto, or no -c for a command that reads containers: each container's cipher is found
// from its check block.
bool IsAutoCipher(const Arguments& arguments) noexcept;

// The command's name as typed ("encrypt-file"), or "" for Command::None.
const char* CommandName(Command command) noexcept;

// The name that stands for standard input as IN and standard output as OUT.
inline constexpr const char* kStandardStream = "-";

// The out name a file command uses without -o: the front door's for the command's action
// and the format it writes (jobs::DefaultOutName). IN + "~nrv" for encryption (IN + ".age"
// for an age file), IN without its "~nrv" or ".age" for decryption, IN without its "~nrv"
// plus ".age" for migrate; nothing for the other commands.
std::optional<std::string> DefaultOutName(Command command, const std::string& in,
                                          FileFormat format = FileFormat::Container);

}  // namespace norvane::cli
