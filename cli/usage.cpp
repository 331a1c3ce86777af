#include "cli/usage.h"

#include <algorithm>
#include <string_view>

namespace norvane::cli {

namespace {

constexpr std::size_t kHelpColumn = 30;  // where option texts begin

constexpr const char* kIntroduction =
    "Encrypts files into Norvane containers and lines of text into Base64 lines, with\n"
    "one of six block ciphers keyed from a passphrase. Files and lines made here open\n"
    "in the Norvane window with the same passphrase and cipher, and back.\n";

// text with every line after the first indented by indent blanks.
std::string Indented(std::string_view text, std::size_t indent) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\n') out.append(indent, ' ');
  }
  return out;
}

// Paragraphs (separated by blank lines) filled anew to lines of at most width characters.
std::string Filled(std::string_view text, std::size_t width) {
  std::string out, line;
  std::size_t start = 0;
  const auto endLine = [&] {
    if (!line.empty()) out += line + "\n";
    line.clear();
  };
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!word.empty()) {
      if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (end + 1 < text.size() && text[end] == '\n' && text[end + 1] == '\n') {
      endLine();
      out += "\n";
      ++end;
    }
    start = end + 1;
  }
  endLine();
  return out;
}

std::string OptionLine(const OptionRow& option) {
  std::string line = "  ";
  if (option.shortName != '\0') {
    line += '-';
    line += option.shortName;
    line += ", ";
  } else {
    line += "    ";
  }
  line += "--";
  line += option.longName;
  if (option.valueName != nullptr) {
    line += ' ';
    line += option.valueName;
  }
  // A name too long for its column puts the text on the next line.
  if (line.size() + 2 > kHelpColumn) {
    line += "\n" + std::string(kHelpColumn, ' ');
  } else {
    line.resize(kHelpColumn, ' ');
  }
  line += Indented(option.help, kHelpColumn);
  if (option.defaultValue != nullptr) {
    line += "\n" + std::string(kHelpColumn, ' ') + "(default: " + option.defaultValue + ")";
  }
  return line + "\n";
}

std::string ExitStatusText(std::span<const ExitStatusRow> statuses, const char* note) {
  std::string text = "Exit status:\n";
  for (const ExitStatusRow& status : statuses) {
    std::string code = std::to_string(status.status);
    code.resize(5, ' ');
    text += "  " + code + Indented(status.meaning, 7) + "\n";
  }
  if (note != nullptr) text += std::string(note) + "\n";
  return text;
}

std::string Synopses() {
  std::string text;
  for (const CommandRow& command : Commands()) {
    text += text.empty() ? "Usage: " : "       ";
    text += Synopsis(command) + "\n";
  }
  text += "       norvane-cli --help | --version | COMMAND --help\n";
  return text;
}

std::string ToolHelp() {
  std::string text = Synopses() + "\n" + kIntroduction + "\nCommands:\n";
  // The summaries line up after the longest name.
  std::size_t width = 0;
  for (const CommandRow& command : Commands()) {
    width = std::max(width, std::string_view(command.name).size());
  }
  for (const CommandRow& command : Commands()) {
    std::string name = command.name;
    name.resize(width + 2, ' ');
    text += "  " + name + command.summary + "\n";
  }
  text += "\nOptions:\n";
  for (const Option option : GlobalOptions()) text += OptionLine(RowOf(option));
  text += "'norvane-cli COMMAND --help' lists the options of a command.\n\n";
  return text + ExitStatusText(ExitStatuses(), nullptr);
}

std::string CommandHelp(const CommandRow& command) {
  std::string text = "Usage: " + Synopsis(command) + "\n\n" + Filled(command.description, 79);
  text += "\nOptions:\n";
  for (const Option option : command.options) text += OptionLine(RowOf(option));
  text += OptionLine(RowOf(Option::Help));
  if (Accepts(command, Option::PassphraseFile)) {
    text +=
        "Without a passphrase option the passphrase is asked on the terminal, without\n"
        "echo (twice for encryption); it is never taken from the command line. It is\n"
        "UTF-8 text of at most 32 characters in the Windows-1252 set.\n";
    // Commands that read or write age files.
    if (Accepts(command, Option::WorkFactor) || Accepts(command, Option::MaxWorkFactor)) {
      text += "For age files it is the UTF-8 text as given, of any length.\n";
    }
  }
  return text + "\n" + ExitStatusText(command.exitStatuses, command.statusNote);
}

}  // namespace

std::string Synopsis(const CommandRow& command) {
  std::string text = std::string(kProgramName) + " " + command.name;
  if (!command.options.empty()) text += " [OPTION]...";
  if (*command.operands != '\0') text += std::string(" ") + command.operands;
  return text;
}

std::string UsageText() {
  return Synopses() + TryHelpText();
}

std::string TryHelpText() {
  return "Try 'norvane-cli --help' for more information.\n";
}

std::string HelpText(Command command) {
  if (command == Command::None) return ToolHelp();
  return CommandHelp(RowOf(command));
}

std::string VersionText() {
  return std::string(kProgramName) + " " NORVANE_VERSION "\n";
}

}  // namespace norvane::cli
