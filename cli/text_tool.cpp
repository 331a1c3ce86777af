// encrypt-text and decrypt-text: lines from FILE or standard input to standard output, streamed
// in bounded memory whatever the size.
#include <cerrno>

#include "app/commands/errors.h"
#include "app/commands/posix_file.h"
#include "app/commands/text_streams.h"
#include "cli/messages.h"
#include "cli/passphrase_input.h"
#include "cli/run.h"
#include "crypto/exception.h"
#include "platform/standard_streams.h"

namespace norvane::cli {

int RunTextCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  const bool encrypt = arguments.command == Command::EncryptText;
  TNrv_blockcipher& cipher = algorithms.SelectedCipher();
  const SecretBytes passphrase = ObtainPassphrase(arguments, encrypt);
  const bool fromStdin = arguments.inputs.empty() || arguments.inputs.front() == "-";
  const std::string label = fromStdin ? kStandardInputLabel : arguments.inputs.front();
  InputFile file;
  errno = 0;
  if (!fromStdin && !file.Open(label)) {
    // A FILE that cannot be opened says why, as the system puts it.
    Report(label + ": " + (errno != 0 ? SystemReason(errno) : ProbeOpenFailure(label, false)));
    return kExitFailure;
  }
  // Standard input through the process's reader: the passphrase may have come first on it.
  FdSource fileSource(file.Handle());
  ByteSource& in = fromStdin ? static_cast<ByteSource&>(StandardInputReader()) : fileSource;

  TextStreamOptions options;
  options.displayText = !arguments.raw;
  options.parallel.threads = arguments.threads;
  try {
    if (encrypt) {
      EncryptTextStream(in, platform::StandardOutput(), passphrase.View(), cipher, options);
    } else {
      DecryptTextStream(in, platform::StandardOutput(), passphrase.View(), cipher, options);
    }
  } catch (const OperationCancelled& error) {
    Report(label + ": " + error.what());
    return CancelledStatus();
  } catch (const std::exception& error) {
    Report(DescribeError(error, label, kStandardOutputLabel));
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace norvane::cli
