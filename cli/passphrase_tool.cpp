// estimate and generate-passphrase.
#include <cstdio>

#include "app/age/scrypt_recipient.h"
#include "app/commands/charset.h"
#include "app/commands/passphrase_generator.h"
#include "app/commands/posix_file.h"
#include "cli/passphrase_input.h"
#include "cli/run.h"
#include "cli/strength_text.h"
#include "crypto/secret_bytes.h"
#include "platform/standard_streams.h"

namespace norvane::cli {

int RunEstimateCommand(const Arguments& arguments) {
  const PassphraseFormat format =
      arguments.format == FileFormat::Age
          ? PassphraseFormat::Age(arguments.workFactor.value_or(age::kDefaultWorkFactor))
          : PassphraseFormat::Container();
  const SecretBytes text = ObtainPassphraseText(arguments);
  // A passphrase the container cannot take is refused as encrypt-file would refuse it.
  if (format.kind == PassphraseFormat::Kind::Container) {
    const SecretBytes unused = PassphraseUtf8ToBytes(text.View());
  }
  const std::string report = EstimateReport(EstimatePassphrase(text.View(), format), format);
  WriteFully(platform::kStandardOutput, report.data(), report.size());
  return kExitSuccess;
}

int RunGeneratePassphraseCommand(const Arguments& arguments) {
  const std::size_t length = arguments.length;
  SecretBytes line(length + 1);
  GeneratePassphrase(std::span(reinterpret_cast<char*>(line.Data()), length));
  line.Data()[length] = '\n';
  WriteFully(platform::kStandardOutput, line.Data(), line.Size());
  char entropy[64];
  std::snprintf(entropy, sizeof entropy, "%.1f bits of entropy\n",
                GeneratedPassphraseEntropyBits(length));
  WriteFully(platform::kStandardError, entropy, std::char_traits<char>::length(entropy));
  return kExitSuccess;
}

}  // namespace norvane::cli
