/*
 * Turns the words of a command line into an Arguments value or a single error message. Run sends
 * options through LongOption or ShortOptions into Apply, which stores their values, and the rest
 * to Operand; the first refusal ends the walk. Checks that depend on the command wait for
 * Validate, because options may stand before the command's name. What a command accepts comes from
 * its row in the command table, not from code here. The functions after the parser answer
 * questions about a command or a finished Arguments value.
 */
#include "cli/arguments.h"

#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <string_view>

#include "app/commands/parallel_tuning.h"
#include "app/commands/passphrase_strength.h"
#include "app/jobs/out_names.h"

namespace norvane::cli {

namespace {

// prefix followed by name, built by appending (a literal + a temporary string trips a false
// overlap warning in some compilers).
std::string Spelled(std::string_view prefix, std::string_view name) {
  std::string text(prefix);
  text += name;
  return text;
}

// RowOf throws for a command without a row, so this must not be asked about Command::None; Operand
// calls it only once a command is set.
bool IsFileCommand(Command c) {
  return RowOf(c).handling.operands == Operands::Files;
}

// Setting bit 0x20 folds ASCII case: 'A' (0x41) becomes 'a' (0x61), and no other character lands
// on a letter. The size test comes first so that the four indexes exist.
bool IsAuto(std::string_view name) {
  return name.size() == 4 && (name[0] | 0x20) == 'a' && (name[1] | 0x20) == 'u' &&
         (name[2] | 0x20) == 't' && (name[3] | 0x20) == 'o';
}

// Good for one run: Run moves the result out, and args_ is a reference, so the argument vector
// must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  ParseResult Run() {
    bool optionsEnded = false;
    // index_ is a member because NextValue advances it to take an option's value; the loop's own
    // increment then steps past that value.
    for (index_ = 0; index_ < args_.size() && result_.Ok(); ++index_) {
      const std::string& arg = args_[index_];
      if (!optionsEnded && arg == "--") {
        optionsEnded = true;
      } else if (!optionsEnded && arg.size() > 2 && arg.starts_with("--")) {
        LongOption(std::string_view(arg).substr(2));
      } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
        // A lone "-" fails the size test and becomes an operand, the name of the standard stream.
        // After "--" every argument is an operand, a second "--" included.
        ShortOptions(std::string_view(arg).substr(1));
      } else {
        Operand(arg);
      }
    }
    if (result_.Ok()) Validate();
    return std::move(result_);
  }

 private:
  // Keeps the first refusal; an empty message is none.
  void Fail(std::string message) {
    if (result_.Ok()) result_.error = std::move(message);
  }

  void LongOption(std::string_view text) {
    // Only the first '=' splits, so "out=a=b" gives the name "out" and the value "a=b". Without
    // one, find returns npos and substr takes the whole text as the name.
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const OptionRow* entry = FindLongOption(name);
    if (entry == nullptr) return Fail(Spelled("unknown option '--", name) + "'");
    const bool takesValue = entry->valueName != nullptr;
    if (equals != std::string_view::npos && !takesValue) {
      return Fail(Spelled("option '--", name) + "' takes no value");
    }
    if (!takesValue) return Apply(*entry, "");
    if (equals != std::string_view::npos) {
      return Apply(*entry, std::string(text.substr(equals + 1)));
    }
    // The next argument is taken whatever it looks like, even if it starts with '-'. If there is
    // none, NextValue has failed by the time Apply runs, and Apply stores nothing.
    Apply(*entry, NextValue(Spelled("--", name)));
  }

  // "-fq", "-cBlowfish", "-c Blowfish", "-fo OUT".
  void ShortOptions(std::string_view text) {
    for (std::size_t i = 0; i < text.size() && result_.Ok(); ++i) {
      const OptionRow* entry = FindShortOption(text[i]);
      if (entry == nullptr) return Fail(Spelled("unknown option '-", text.substr(i, 1)) + "'");
      if (entry->valueName == nullptr) {
        Apply(*entry, "");
      } else if (i + 1 < text.size()) {
        // The first option that takes a value ends the group: in "-fcBlowfish", f is set and
        // "Blowfish" goes to c. In "-fo OUT" nothing follows the o, so the next argument is used.
        return Apply(*entry, std::string(text.substr(i + 1)));
      } else {
        return Apply(*entry, NextValue(Spelled("-", text.substr(i, 1))));
      }
    }
  }

  std::string NextValue(const std::string& spelled) {
    if (index_ + 1 >= args_.size()) {
      Fail("option '" + spelled + "' needs a value");
      return {};
    }
    return args_[++index_];
  }

  void Apply(const OptionRow& entry, std::string value) {
    if (!result_.Ok()) return;
    Arguments& a = result_.arguments;
    // One flag per option, indexed by the enumeration. Validate reads the same flags to learn
    // which options were typed, which a stored default could not tell it. A repeated flag without
    // a value is harmless and passes.
    bool& seen = seen_[static_cast<std::size_t>(entry.option)];
    // A second value would silently win over the first; which one the user meant is unclear.
    if (seen && entry.valueName != nullptr) {
      return Fail(std::string("option '--") + entry.longName + "' is given more than once");
    }
    seen = true;
    switch (entry.option) {
      case Option::Cipher:
        a.cipher = std::move(value);
        break;
      case Option::PassphraseFile:
        // File and descriptor share sourceGiven_, so "--passphrase-file F --passphrase-fd 3" is
        // refused too; seen_ catches only the same option twice.
        SetSource(a.passphraseSource, sourceGiven_, PassphraseSource::File, "");
        a.passphraseFile = std::move(value);
        if (a.passphraseFile.empty()) Fail("option '--passphrase-file' needs a file name");
        break;
      case Option::PassphraseFd:
        SetSource(a.passphraseSource, sourceGiven_, PassphraseSource::Descriptor, "");
        a.passphraseFd = ParseDescriptor(value, "--passphrase-fd");
        break;
      case Option::NewCipher:
        a.newCipher = std::move(value);
        break;
      case Option::NewPassphrase:
        SetNewSource(PassphraseSource::Terminal);
        break;
      case Option::NewPassphraseFile:
        SetNewSource(PassphraseSource::File);
        a.newPassphraseFile = std::move(value);
        if (a.newPassphraseFile.empty()) Fail("option '--new-passphrase-file' needs a file name");
        break;
      case Option::NewPassphraseFd:
        SetNewSource(PassphraseSource::Descriptor);
        a.newPassphraseFd = ParseDescriptor(value, "--new-passphrase-fd");
        break;
      case Option::Armor:
        a.armor = true;
        break;
      case Option::MaxWorkFactor:
        a.maxWorkFactor =
            static_cast<int>(ParseNumber(entry, value, kMinScryptWorkFactor, kMaxScryptWorkFactor));
        break;
      case Option::Out:
        a.out = std::move(value);
        break;
      case Option::Force:
        a.force = true;
        break;
      case Option::Recursive:
        a.recursive = true;
        break;
      case Option::Raw:
        a.raw = true;
        break;
      case Option::Verbose:
        a.verbose = true;
        break;
      case Option::Quiet:
        a.quiet = true;
        break;
      case Option::Threads:
        a.threads = static_cast<unsigned>(ParseNumber(entry, value, 1, kMaxThreads));
        break;
      case Option::Format:
        // Compared exactly, so "AGE" is refused, unlike "auto", which is taken in any letter case.
        if (value == "container") {
          a.format = FileFormat::Container;
        } else if (value == "age") {
          a.format = FileFormat::Age;
        } else {
          Fail("option '--format' needs 'container' or 'age', not '" + value + "'");
        }
        break;
      case Option::WorkFactor:
        a.workFactor =
            static_cast<int>(ParseNumber(entry, value, kMinScryptWorkFactor, kMaxScryptWorkFactor));
        break;
      case Option::Length:
        a.length =
            ParseNumber(entry, value, kGeneratedPassphraseMinLength, kGeneratedPassphraseMaxLength);
        break;
      case Option::Help:
        a.help = true;
        break;
      case Option::Version:
        a.version = true;
        break;
    }
  }

  // The separate flag is needed because target starts as Terminal, which does not show whether an
  // option set it.
  void SetSource(PassphraseSource& target, bool& given, PassphraseSource source,
                 const char* which) {
    if (given) Fail(std::string("give the ") + which + "passphrase option only once");
    given = true;
    target = source;
  }

  // Here the optional itself records whether a source was given, so no extra flag is kept.
  void SetNewSource(PassphraseSource source) {
    if (result_.arguments.newPassphraseSource) Fail("give the new passphrase option only once");
    result_.arguments.newPassphraseSource = source;
  }

  // from_chars skips no spaces and takes no '+'. "3x" stops before the end, "-1" parses but is
  // negative, and a number too large for int sets the error; each is refused. Whether the
  // descriptor is open is not checked here.
  int ParseDescriptor(const std::string& text, const char* option) {
    int fd = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, fd);
    if (text.empty() || error != std::errc() || ptr != end || fd < 0) {
      Fail(std::string("option '") + option + "' needs a descriptor number, not '" + text + "'");
      return -1;
    }
    return fd;
  }

  // Both bounds are allowed values. The target is unsigned, so from_chars rejects "-1" instead of
  // wrapping it. The 0 returned on failure is no result: the error is already set.
  std::size_t ParseNumber(const OptionRow& entry, const std::string& text, std::size_t least,
                          std::size_t most) {
    std::size_t number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || ptr != end || number < least || number > most) {
      Fail(std::string("option '--") + entry.longName + "' needs a number from " +
           std::to_string(least) + " to " + std::to_string(most) + ", not '" + text + "'");
      return 0;
    }
    return number;
  }

  void Operand(const std::string& arg) {
    Arguments& a = result_.arguments;
    if (a.command == Command::None) {
      const CommandRow* command = FindCommand(arg);
      if (command == nullptr) return Fail("unknown command '" + arg + "'");
      a.command = command->command;
      return;
    }
    // Lets a first operand through even for a command that takes none; Validate refuses it later,
    // so "ciphers x --help" still parses while "encrypt-text a b" stops at b.
    if (!a.inputs.empty() && !IsFileCommand(a.command)) {
      return Fail("unexpected argument '" + arg + "'");
    }
    a.inputs.push_back(arg);
  }

  void Validate() {
    Arguments& a = result_.arguments;
    // With --help or --version no command is needed and nothing below applies, but errors found
    // during the walk still stand.
    if (a.help || a.version) return;
    if (a.command == Command::None) return Fail("no command given");
    const CommandRow& command = RowOf(a.command);
    const CommandHandling& handling = command.handling;
    // Walks the table, not the command line, so of several options that do not apply the one
    // earliest in the table is reported.
    for (const OptionRow& option : Options()) {
      if (seen_[static_cast<std::size_t>(option.option)] && !Accepts(command, option.option)) {
        return Fail(std::string("option '--") + option.longName + "' does not apply to '" +
                    command.name + "'");
      }
    }
    const bool cipherGiven = seen_[static_cast<std::size_t>(Option::Cipher)];
    const bool readsContainers = handling.cipherDefault == CipherDefault::Auto;
    // "decrypt-file" and "decrypt-file -c AUTO" both end as kAutoCipher, "encrypt-file -c auto" is
    // refused, and "encrypt-file" alone keeps kDefaultCipher.
    if (IsAuto(a.cipher) || (readsContainers && !cipherGiven)) {
      if (!readsContainers) {
        return Fail("'-c auto' is for commands that read a container; name the cipher");
      }
      a.cipher = kAutoCipher;
    }
    if (a.newCipher && IsAuto(*a.newCipher)) return Fail("'--new-cipher' needs a cipher's name");
    if (handling.operands == Operands::None && !a.inputs.empty()) {
      return Fail("unexpected argument '" + a.inputs.front() + "'");
    }
    // migrate (Always) skips this check, and rekey (WorkFactorAlone) may take --work-factor alone.
    // For encrypt-file, "--work-factor 20" without "--format age" is refused.
    if (handling.ageOptions != AgeOptions::Always && a.format != FileFormat::Age) {
      if (a.workFactor && handling.ageOptions != AgeOptions::WorkFactorAlone) {
        return Fail("option '--work-factor' goes with '--format age'");
      }
      if (a.armor) return Fail("option '--armor' goes with '--format age'");
    }
    // Runs last, when the cipher and options are settled. The check returns its message, and an
    // empty one leaves the result well formed. Rows with other operand kinds hold a null pointer
    // here, hence the condition.
    if (handling.operands == Operands::Files) Fail(handling.checkOperands(a));
  }

  const std::vector<std::string>& args_;
  std::size_t index_ = 0;
  ParseResult result_;
  std::array<bool, kOptionCount> seen_{};
  bool sourceGiven_ = false;
};

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
  return Parser(args).Run();
}

bool IsAutoCipher(const Arguments& arguments) noexcept {
  // The parser has turned -c auto in any letter case, and no -c where a container is read,
  // into this one spelling.
  return arguments.cipher == kAutoCipher;
}

const char* CommandName(Command command) noexcept {
  for (const auto& entry : Commands()) {
    if (entry.command == command) return entry.name;
  }
  return "";
}

std::optional<std::string> DefaultOutName(Command command, const std::string& in,
                                          FileFormat format) {
  // encrypt-text and other commands without an action end here; verify and rekey have one, so for
  // them jobs::DefaultOutName decides.
  const std::optional<jobs::Action> action = ActionOf(command);
  if (!action) return std::nullopt;
  return jobs::DefaultOutName(
      *action, in, format == FileFormat::Age ? jobs::Format::Age : jobs::Format::Container);
}

}  // namespace norvane::cli
