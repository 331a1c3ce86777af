// Shell completion scripts made from the command table.
#include <string_view>

#include "cli/manual.h"

namespace norvane::cli {

namespace {

// The separator goes in only once text holds something, so {"a", "b"} with "|" gives "a|b", one
// word stands alone and an empty list gives "".
std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (const auto& word : words) {
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

// The names are pasted unescaped into case patterns and single-quoted word lists, so a command
// name must hold no blank, quote or pattern character.
std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandRow& command : Commands()) names.emplace_back(command.name);
  return names;
}

// An option's help on one line, without the characters that quote or separate in the
// shells' description syntax.
std::string Description(const char* help) {
  // Unwanted characters are dropped, not escaped, because the same text goes into zsh specs and
  // fish's single-quoted strings, whose escaping differs. "a: [b]\nc" becomes "a b c". help must
  // not be null.
  std::string text;
  for (const char* c = help; *c != '\0'; ++c) {
    if (*c == '\n') {
      text += ' ';
    } else if (std::string_view("'\"[]:\\`$").find(*c) == std::string_view::npos) {
      text += *c;
    }
  }
  return text;
}

std::vector<std::string> Spellings(const OptionRow& option) {
  std::vector<std::string> spellings;
  // The std::string is needed here: a literal plus a char would move the pointer instead of
  // appending the letter.
  if (option.shortName != '\0') spellings.push_back(std::string("-") + option.shortName);
  spellings.push_back(std::string("--") + option.longName);
  return spellings;
}

// The command's own options come first, then the global ones, without removing duplicates: an
// option in both lists would be offered twice.
std::vector<std::string> OptionWords(const CommandRow& command) {
  std::vector<std::string> words;
  for (const Option option : command.options) {
    for (auto& spelling : Spellings(RowOf(option))) words.push_back(spelling);
  }
  for (const Option option : GlobalOptions()) {
    for (auto& spelling : Spellings(RowOf(option))) words.push_back(spelling);
  }
  return words;
}

std::vector<std::string> FormatNames() {
  return {std::begin(kFormatNames), std::end(kFormatNames)};
}

// The values an option's completion offers; a cipher may be 'auto' where the command reads
// containers.
std::vector<std::string> Values(const OptionRow& option, Command command,
                                const std::vector<std::string>& ciphers) {
  if (option.value == Completion::FormatName) return FormatNames();
  // Paths, numbers and the like have no fixed word list. The callers ask for values only in their
  // Cipher and FormatName branches and handle the other kinds themselves.
  if (option.value != Completion::Cipher) return {};
  std::vector<std::string> values = ciphers;
  // The test on option.option keeps 'auto' away from any other option that takes a cipher, even in
  // a command that reads containers. With ciphers A and B, -c there offers "A B auto", another
  // cipher option only "A B".
  if (option.option == Option::Cipher && ReadsContainers(command)) values.push_back(kAutoCipher);
  return values;
}

// bash: words are offered in any letter case, as the tool takes cipher names, and file names
// one reply each, so that a name with spaces stays one name (compgen's output is never split
// on blanks). What was typed is taken without its quotes and backslashes first, since compgen
// wants the plain text.
constexpr std::string_view kBashHelpers =
    "_norvane_cli_words() {\n"
    "  local word\n"
    "  COMPREPLY=()\n"
    "  for word in $1; do\n"
    "    [[ ${word,,} == \"${2,,}\"* ]] && COMPREPLY+=(\"$word\")\n"
    "  done\n"
    "}\n"
    "_norvane_cli_files() {\n"
    "  local typed=${1//\\\\/}\n"
    "  typed=${typed#[\\\"\\']}\n"
    "  compopt -o filenames\n"
    "  mapfile -t COMPREPLY < <(compgen \"${2:--f}\" -- \"$typed\")\n"
    "}\n";

// The lines that fill COMPREPLY after an option that takes a value.
std::string BashValueReply(const OptionRow& option, const std::vector<std::string>& ciphers) {
  switch (option.value) {
    case Completion::Cipher: {
      // The words depend on the command, because only some take 'auto', so the choice is left to
      // the script's $cmd at completion time. Commands that don't accept the option get no branch.
      std::string s = "      case $cmd in\n";
      for (const CommandRow& command : Commands()) {
        if (!Accepts(command, option.option)) continue;
        // The helper splits this list on blanks with an unquoted $1, so a cipher name must be a
        // single word without a single quote.
        s += "        " + std::string(command.name) + ") _norvane_cli_words '" +
             Joined(Values(option, command.command, ciphers), " ") + "' \"$cur\" ;;\n";
      }
      return s + "      esac\n";
    }
    case Completion::FormatName:
      return "      _norvane_cli_words '" + Joined(FormatNames(), " ") + "' \"$cur\"\n";
    case Completion::File:
      return "      _norvane_cli_files \"$cur\"\n";
    case Completion::Folder:
      // The second argument replaces the helper's default compgen flag -f, which narrows the reply
      // to directories.
      return "      _norvane_cli_files \"$cur\" -d\n";
    default:
      return "      COMPREPLY=()\n";
  }
}

// The generated function first looks for a command name before the cursor, then completes an
// option's value if the previous word calls for one, and only then falls back to the command's
// options and operands. For "--format=a" bash passes "--format", "=" and "a": prev is "=", so it
// is reset to the word two back, "--format", and "age" is offered.
std::string Bash(const std::vector<std::string>& ciphers) {
  const std::string commands = Joined(CommandNames(), " ");
  std::string s = "# bash completion for norvane-cli\n" + std::string(kBashHelpers) +
                  "_norvane_cli() {\n"
                  "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} cmd= i\n"
                  "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
                  "    case ${COMP_WORDS[i]} in\n"
                  "      " +
                  Joined(CommandNames(), "|") +
                  ") cmd=${COMP_WORDS[i]}; break ;;\n"
                  "    esac\n"
                  "  done\n"
                  "  # --option=value comes as three words: the option, '=', the value.\n"
                  "  if [[ $cur == = ]]; then\n"
                  "    prev=${COMP_WORDS[COMP_CWORD-1]} cur=\n"
                  "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
                  "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
                  "  fi\n"
                  "  case $prev in\n";
  for (const OptionRow& option : Options()) {
    // Flags get no branch: the word after one is not its value and must reach the per-command case
    // below. For the others, the return emitted with the branch stops that case from overwriting
    // the reply.
    if (option.valueName == nullptr) continue;
    s += "    " + Joined(Spellings(option), "|") + ")\n" + BashValueReply(option, ciphers) +
         "      return ;;\n";
  }
  s += "  esac\n  case $cmd in\n";
  for (const CommandRow& command : Commands()) {
    s += "    " + std::string(command.name) + ")\n";
    s += "      if [[ $cur == -* ]]; then\n";
    s += "        _norvane_cli_words '" + Joined(OptionWords(command), " ") + "' \"$cur\"\n";
    // Only operands marked File get an else branch. For any other kind, a word that doesn't start
    // with '-' gets no offer from this case.
    if (command.operandCompletion == Completion::File) {
      s += "      else\n        _norvane_cli_files \"$cur\"\n";
    }
    s += "      fi ;;\n";
  }
  // This branch runs while no command has been found yet. Its two options are written out here,
  // not taken from GlobalOptions(), so a new global option has to be added by hand to be offered
  // at this point.
  s += "    *)\n      _norvane_cli_words '" + commands +
       " --help --version' \"$cur\" ;;\n  esac\n}\n"
       "complete -F _norvane_cli norvane-cli\n";
  return s;
}

// zsh: cipher names and formats match in any letter case, through a helper that adds words
// with a case-folding matcher; "auto" is among the ciphers where the command reads containers.
std::string ZshValue(const OptionRow& option, Command command,
                     const std::vector<std::string>& ciphers) {
  // A flag's spec ends after its bracketed help. Adding a ":name:action" part would make
  // _arguments expect a value.
  if (option.valueName == nullptr) return "";
  std::string value = std::string(":") + option.valueName + ":";
  switch (option.value) {
    case Completion::Cipher:
    case Completion::FormatName:
      return value + "_norvane_cli_words " + Joined(Values(option, command, ciphers), " ");
    case Completion::File:
      return value + "_files";
    case Completion::Folder:
      return value + "_files -/";
    default:
      // An action of a single space makes zsh show the value's name as a message and offer no
      // matches.
      return value + " ";
  }
}

// Each spelling becomes its own spec. An option 'o'/"out" with a File value named OUT gives
// '-o+[help]:OUT:_files' and '--out=[help]:OUT:_files': "+" and "=" let the value follow in the
// same word or the next. Every spec brings its own leading backslash and newline, so the result
// can be appended straight to an _arguments call, even when it is empty.
std::string ZshOptionArguments(const std::vector<Option>& options, Command command,
                               const std::vector<std::string>& ciphers) {
  std::string s;
  for (const Option o : options) {
    const OptionRow& option = RowOf(o);
    // Built by appending: a literal + a temporary string trips a false overlap warning.
    std::string help(1, '[');
    help += Description(option.help);
    help += ']';
    help += ZshValue(option, command, ciphers);
    if (option.shortName != '\0') {
      s += std::string(" \\\n        '-") + option.shortName + (option.valueName ? "+" : "") +
           help + "'";
    }
    s += std::string(" \\\n        '--") + option.longName + (option.valueName ? "=" : "") + help +
         "'";
  }
  return s;
}

std::string Zsh(const std::vector<std::string>& ciphers) {
  // The two iterators come from separate calls, so GlobalOptions() must return a view of the same
  // storage each time.
  const std::vector<Option> globals(GlobalOptions().begin(), GlobalOptions().end());
  std::string s =
      "#compdef norvane-cli\n"
      "# zsh completion for norvane-cli\n"
      "_norvane_cli_words() {\n"
      "  compadd -M 'm:{a-zA-Z}={A-Za-z}' -- \"$@\"\n"
      "}\n"
      "_norvane_cli() {\n"
      "  local cmd i\n"
      "  for (( i = 2; i < CURRENT; i++ )); do\n"
      "    case $words[i] in\n"
      "      (" +
      Joined(CommandNames(), "|") +
      ") cmd=$words[i]; break ;;\n"
      "    esac\n"
      "  done\n"
      "  if [[ -z $cmd ]]; then\n"
      "    local -a commands\n"
      "    commands=(";
  for (const CommandRow& command : Commands()) {
    // _describe takes the text before the colon as the word and the rest as its description.
    s += std::string(" '") + command.name + ":" + Description(command.summary) + "'";
  }
  // Without a command, the script offers the global options and the command list, then returns.
  // Otherwise it shifts the words so that the command becomes words[1] and lowers CURRENT by the
  // same amount: with the command at words[3], i is 3, two words go and a CURRENT of 5 becomes 3.
  // Without both changes _arguments would count the command and what precedes it as operands.
  s += " )\n    _arguments -s" + ZshOptionArguments(globals, Command::None, ciphers) +
       " \\\n        ':command:{_describe command commands}'\n    return\n  fi\n"
       "  shift $(( i - 1 )) words\n"
       "  (( CURRENT -= i - 1 ))\n"
       "  case $cmd in\n";
  for (const CommandRow& command : Commands()) {
    // A copy, since the table's row is const and the global options are appended to it.
    std::vector<Option> options = command.options;
    options.insert(options.end(), globals.begin(), globals.end());
    s += "    (" + std::string(command.name) + ")\n      _arguments -s -S" +
         ZshOptionArguments(options, command.command, ciphers);
    if (command.operandCompletion == Completion::File) {
      // The leading '*' applies the spec to all remaining operands, with the synopsis text, such
      // as "IN...", as the message.
      s += std::string(" \\\n        '*:") + command.operands + ":_files'";
    }
    s += " ;;\n";
  }
  // zsh autoloads this file as the completion function, so the first request runs the file's body.
  // The closing call makes that request give matches instead of only defining the functions.
  s += "  esac\n}\n_norvane_cli \"$@\"\n";
  return s;
}

std::string Fish(const std::vector<std::string>& ciphers) {
  const std::string commands = Joined(CommandNames(), " ");
  // The -f turns file names off for the whole tool. Rules below that need them turn them back on
  // with -F.
  std::string s = "# fish completion for norvane-cli\ncomplete -c norvane-cli -f\n";
  const std::string noCommand = " -n 'not __fish_seen_subcommand_from " + commands + "'";
  for (const CommandRow& command : Commands()) {
    s += "complete -c norvane-cli" + noCommand + " -a " + command.name + " -d '" +
         Description(command.summary) + "'\n";
  }
  // fish matches the offered words in any letter case by itself.
  const auto line = [&](const std::string& condition, const OptionRow& option, Command command) {
    std::string entry = "complete -c norvane-cli" + condition;
    if (option.shortName != '\0') entry += std::string(" -s ") + option.shortName;
    entry += std::string(" -l ") + option.longName;
    if (option.valueName != nullptr) {
      switch (option.value) {
        case Completion::Cipher:
        case Completion::FormatName:
          // -x means that a value is required and files are not offered, which leaves just the
          // listed words.
          entry += " -x -a '" + Joined(Values(option, command, ciphers), " ") + "'";
          break;
        case Completion::File:
        case Completion::Folder:
          // -r requires a value and -F brings file names back despite the general -f. Folder
          // values share this rule, so plain files are offered for them too.
          entry += " -r -F";
          break;
        default:
          entry += " -x";
          break;
      }
    }
    return entry + " -d '" + Description(option.help) + "'\n";
  };
  // An empty condition makes these rules hold before and after any command, so the loop below
  // leaves the global options out.
  for (const Option option : GlobalOptions()) s += line("", RowOf(option), Command::None);
  for (const CommandRow& command : Commands()) {
    const std::string condition =
        std::string(" -n '__fish_seen_subcommand_from ") + command.name + "'";
    for (const Option option : command.options) {
      s += line(condition, RowOf(option), command.command);
    }
    // Without this rule the general -f would leave the command's operands with no file names.
    if (command.operandCompletion == Completion::File) {
      s += "complete -c norvane-cli" + condition + " -F\n";
    }
  }
  return s;
}

}  // namespace

std::string CompletionScript(Shell shell, const std::vector<std::string>& cipherNames) {
  switch (shell) {
    case Shell::Bash:
      return Bash(cipherNames);
    case Shell::Zsh:
      return Zsh(cipherNames);
    case Shell::Fish:
      return Fish(cipherNames);
  }
  // Reached only for a Shell value that no case names; the caller then gets an empty script.
  return {};
}

}  // namespace norvane::cli
