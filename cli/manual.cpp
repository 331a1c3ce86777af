#include "cli/manual.h"

#include <algorithm>

#include "cli/usage.h"

namespace norvane::cli {

namespace {

// Plain text as roff reads it literally: backslashes and hyphens escaped, and a line that
// would start with a control character protected.
std::string Roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// Paragraphs separated by blank lines become .PP paragraphs.
std::string Paragraphs(std::string_view text) {
  std::string out;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (!out.empty()) out += ".PP\n";
    out += Roff(text.substr(start, end - start)) + "\n";
    start = end + 2;
  }
  return out;
}

std::string OptionTag(const OptionRow& option) {
  std::string tag = ".TP\n";
  if (option.shortName != '\0') tag += std::string("\\fB\\-") + option.shortName + "\\fR, ";
  tag += "\\fB\\-\\-" + Roff(option.longName) + "\\fR";
  if (option.valueName != nullptr) tag += std::string(" \\fI") + option.valueName + "\\fR";
  return tag + "\n";
}

std::string OptionEntry(const OptionRow& option) {
  std::string text = option.manual != nullptr ? option.manual : option.help;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.ends_with('.')) text += '.';
  if (option.defaultValue != nullptr)
    text += std::string(" The default is ") + option.defaultValue + ".";
  std::ranges::replace(text, '\n', ' ');
  return OptionTag(option) + Roff(text) + "\n";
}

std::string CommandList(const CommandRow& command) {
  std::string names;
  for (const Option option : command.options) {
    if (!names.empty()) names += ", ";
    names += std::string("\\-\\-") + Roff(RowOf(option).longName);
  }
  return names;
}

}  // namespace

std::string ManualPage(const std::string& version, const std::string& date) {
  std::string page =
      ".TH NORVANE-CLI 1 \"" + date + "\" \"Norvane " + version + "\" \"User Commands\"\n";
  page +=
      ".SH NAME\nnorvane\\-cli \\- encrypt and decrypt files and lines of text with a passphrase\n";
  page += ".SH SYNOPSIS\n";
  for (const CommandRow& command : Commands()) {
    page += ".B norvane\\-cli " + Roff(command.name) + "\n";
    if (!command.options.empty()) page += ".RI [ OPTION ]...\n";
    if (*command.operands != '\0') page += ".I " + Roff(command.operands) + "\n";
    page += ".br\n";
  }
  page += ".B norvane\\-cli\n.RB [ \\-\\-help | \\-\\-version ]\n";
  page +=
      ".SH DESCRIPTION\n.B norvane\\-cli\n"
      "is the command\\-line companion of the Norvane window. Files and lines it makes open in\n"
      "the window with the same passphrase and cipher, and the other way round.\n";
  page += ".SH COMMANDS\n";
  for (const CommandRow& command : Commands()) {
    page += ".SS " + Roff(Synopsis(command)) + "\n" + Paragraphs(command.description);
    if (!command.options.empty()) page += ".PP\nOptions: " + CommandList(command) + ".\n";
  }
  page += ".SH OPTIONS\n";
  for (const OptionRow& option : Options()) page += OptionEntry(option);
  for (const ManualSection& section : ManualSections()) {
    page += ".SH " + Roff(section.heading) + "\n" + Paragraphs(section.text);
  }
  page += ".SH EXIT STATUS\n";
  for (const ExitStatusRow& status : ExitStatuses()) {
    std::string meaning = status.meaning;
    std::ranges::replace(meaning, '\n', ' ');
    meaning[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(meaning[0])));
    page += ".TP\n.B " + std::to_string(status.status) + "\n" + Roff(meaning) + ".\n";
  }
  page +=
      ".PP\nWith several files the status is 0 when every file succeeded, 3 when every file "
      "that\nfailed had an incorrect passphrase, and 1 otherwise; an interruption gives its "
      "own\nstatus.\n";
  page += ".SH EXAMPLES\n";
  bool first = true;
  for (const Example& example : Examples()) {
    if (!first) page += ".PP\n";
    first = false;
    page += Roff(example.what) + "\n.PP\n.RS\n.EX\n" + Roff(example.commandLine) + "\n.EE\n.RE\n";
  }
  page += ".SH SEE ALSO\n.BR age (1),\n.BR gpg (1),\n.BR openssl\\-enc (1),\n.BR tar (1)\n";
  return page;
}

}  // namespace norvane::cli
