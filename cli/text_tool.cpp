// encrypt-text and decrypt-text: lines from FILE or standard input to standard output, streamed
// in bounded memory whatever the size.
#include <unistd.h>

#include "app/commands/posix_file.h"
#include "app/commands/text_streams.h"
#include "cli/passphrase_input.h"
#include "cli/run.h"
#include "crypto/exception.h"

namespace norvane::cli {

int RunTextCommand(const Arguments& arguments, const AlgorithmList& algorithms) {
  const bool encrypt = arguments.command == Command::EncryptText;
  TNrv_blockcipher& cipher = algorithms.SelectedCipher();
  const Secret passphrase = ObtainPassphrase(arguments, encrypt);
  const bool fromStdin = arguments.inputs.empty() || arguments.inputs.front() == "-";
  InputFile file;
  if (!fromStdin && !file.Open(arguments.inputs.front())) {
    throw Exception("Cannot open file " + arguments.inputs.front());
  }
  const int in = fromStdin ? STDIN_FILENO : file.Fd();

  TextStreamOptions options;
  options.displayText = !arguments.raw;
  options.parallel.threads = arguments.threads;
  if (encrypt) {
    EncryptTextStream(in, STDOUT_FILENO, passphrase.Value(), cipher, options);
  } else {
    DecryptTextStream(in, STDOUT_FILENO, passphrase.Value(), cipher, options);
  }
  return kExitSuccess;
}

}  // namespace norvane::cli
