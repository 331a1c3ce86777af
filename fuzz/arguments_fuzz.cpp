// norvane-cli's command-line parsing over any list of arguments: it never throws, a refusal
// is the same for the same arguments, and what it accepts is complete enough for the command to
// run.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/usage.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace norvane::cli;
  FuzzedDataProvider provider(data, size);
  std::vector<std::string> args;
  while (provider.remaining_bytes() > 0 && args.size() < 16) {
    args.push_back(provider.ConsumeRandomLengthString(64));
  }

  const ParseResult parsed = ParseArguments(args);
  FUZZ_CHECK(ParseArguments(args).error == parsed.error);  // no hidden state
  if (!parsed.Ok()) return 0;
  const Arguments& a = parsed.arguments;
  FUZZ_CHECK(!HelpText(a.command).empty());
  if (a.help || a.version) return 0;
  FUZZ_CHECK(a.command != Command::None);
  FUZZ_CHECK(std::string(CommandName(a.command)) != "");
  if (a.passphraseSource == PassphraseSource::File) FUZZ_CHECK(!a.passphraseFile.empty());
  if (a.passphraseSource == PassphraseSource::Descriptor) FUZZ_CHECK(a.passphraseFd >= 0);
  if (a.newPassphraseSource == PassphraseSource::File) FUZZ_CHECK(!a.newPassphraseFile.empty());
  if (a.newPassphraseSource == PassphraseSource::Descriptor) FUZZ_CHECK(a.newPassphraseFd >= 0);
  // verify and rekey take several FILEs, and neither an OUT nor --force.
  if (a.command == Command::Verify || a.command == Command::Rekey) {
    FUZZ_CHECK(!a.inputs.empty() && !a.out && !a.force);
    if (a.command == Command::Rekey) FUZZ_CHECK(a.inputs.size() == 1 || a.inputs[0] != "-");
    return 0;
  }
  const bool fileCommand = a.command == Command::EncryptFile || a.command == Command::DecryptFile ||
                           a.command == Command::Migrate;
  if (fileCommand) {
    FUZZ_CHECK(!a.inputs.empty());
    FUZZ_CHECK(a.inputs.size() == 1 || !a.out);  // several files go each to its default out
    for (const std::string& in : a.inputs) {
      const auto out = DefaultOutName(a.command, in, a.format);
      if (a.command == Command::EncryptFile) {
        FUZZ_CHECK(out && *out == in + (a.format == FileFormat::Age ? ".age" : "~nrv"));
      }
      if (a.command == Command::Migrate && out) FUZZ_CHECK(out->ends_with(".age"));
      // The default never names the input itself, so a decryption cannot overwrite what it reads.
      if (out) FUZZ_CHECK(*out != in && !out->empty());
    }
  } else {
    FUZZ_CHECK(!a.out && !a.force);
    FUZZ_CHECK(a.inputs.size() <= 1);
  }
  if (a.command == Command::Ciphers) FUZZ_CHECK(a.inputs.empty() && !a.raw);
  return 0;
}
