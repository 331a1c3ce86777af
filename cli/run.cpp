#include "cli/run.h"

#include <exception>

#include "app/age/scrypt_memory.h"
#include "app/commands/errors.h"
#include "app/commands/posix_file.h"
#include "cli/interrupt.h"
#include "cli/messages.h"
#include "cli/usage.h"
#include "platform/standard_streams.h"

namespace norvane::cli {

namespace {

void WriteTo(int fd, const std::string& text) {
  WriteFully(fd, text.data(), text.size());
}

}  // namespace

int RunWithCiphers(const Arguments& arguments, CipherCommandRunner command) {
  AlgorithmList algorithms = AlgorithmList::MadeOnUse();
  for (const std::string* name :
       {&arguments.cipher, arguments.newCipher ? &*arguments.newCipher : nullptr}) {
    if (name == nullptr || *name == kAutoCipher) continue;
    if (algorithms.IndexOfText(*name) == AlgorithmList::kNone) {
      Report("unknown cipher '" + *name + "'; 'norvane-cli ciphers' lists them");
      return kExitUsage;
    }
  }
  // With -c auto the selection stays on the first item and the commands try every cipher.
  if (arguments.cipher != kAutoCipher) algorithms.Select(algorithms.IndexOfText(arguments.cipher));
  return command(arguments, algorithms);
}

int RunCiphersCommand(const Arguments&, const AlgorithmList& algorithms) {
  std::string names;
  for (const auto& item : algorithms.Items()) names += item.text + "\n";
  WriteTo(platform::kStandardOutput, names);
  return kExitSuccess;
}

std::string EscapeControls(std::string_view text) {
  // Names and arguments in messages come from the user or the filesystem; a control character
  // in one must not reach the terminal as a command (cursor moves, a fake new line).
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;  // U+0080..U+009F in UTF-8
    if (c < 0x20 || c == 0x7F || c1) {
      const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
      out += "\\x";
      out += digits[code >> 4];
      out += digits[code & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void Report(const std::string& message) {
  const std::string line = std::string(kProgramName) + ": " + EscapeControls(message) + "\n";
  platform::WriteUnchecked(platform::kStandardError, line);
}

int Run(const std::vector<std::string>& args) {
  // A file's scrypt run waiting for memory stops on Ctrl-C like any other wait.
  age::ScryptMemory::SetStopCheck([] { return InterruptFlag::Raised(); });
  try {
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.Ok()) {
      if (parsed.arguments.command == Command::None && !parsed.arguments.help &&
          !parsed.arguments.version && args.empty()) {
        WriteTo(platform::kStandardError, UsageText());
      } else {
        Report(parsed.error);
        WriteTo(platform::kStandardError, TryHelpText());
      }
      return kExitUsage;
    }
    const Arguments& arguments = parsed.arguments;
    if (arguments.help) {
      WriteTo(platform::kStandardOutput, HelpText(arguments.command));
      return kExitSuccess;
    }
    if (arguments.version) {
      WriteTo(platform::kStandardOutput, VersionText());
      return kExitSuccess;
    }
    return RowOf(arguments.command).handling.run(arguments);
  } catch (const OperationCancelled& error) {
    Report(error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(error.what());
    return kExitFailure;
  }
}

}  // namespace norvane::cli
