// The text commands: any lines decrypt without a crash, stopping only at a line whose length
// is no multiple of 4 with the lines before it kept; encrypted lines decrypt back; the result
// is one 8-bit CFB run over all lines, as a single joined line gives; the cipher ends wiped.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "app/commands/text_commands.h"
#include "crypto/base64.h"
#include "crypto/exception.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/reference_modes.h"

namespace {

using namespace norvane;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  auto& components = fuzz::Components();
  TNrv_blockcipher& cipher =
      *components[provider.ConsumeIntegralInRange<std::size_t>(0, components.size() - 1)];
  const std::string passphrase = provider.ConsumeRandomLengthString(32);
  TextLines lines;
  while (provider.remaining_bytes() > 0 && lines.size() < 64) {
    lines.push_back(provider.ConsumeRandomLengthString(200));
  }

  // The lines as ciphertext from a user: lenient Base64, refused only by length.
  TextLines decrypted;
  std::size_t firstBad = lines.size();
  for (std::size_t i = 0; i < lines.size() && firstBad == lines.size(); ++i) {
    if (lines[i].size() % 4 != 0) firstBad = i;
  }
  try {
    DecryptLines(lines, passphrase, cipher, decrypted);
    FUZZ_CHECK(firstBad == lines.size());
  } catch (const Exception& error) {
    FUZZ_CHECK(error.Message() == "Base64: Incorrect string format");
    FUZZ_CHECK(firstBad < lines.size());
  }
  FUZZ_CHECK(decrypted.size() == firstBad);
  FUZZ_CHECK(fuzz::IsWiped(cipher));

  // The lines as plaintext: the Base64 lines of one CFB run, and back.
  TextLines sealed;
  EncryptLines(lines, passphrase, cipher, sealed);
  FUZZ_CHECK(fuzz::IsWiped(cipher));
  FUZZ_CHECK(sealed.size() == lines.size());
  const TextLines reference = test::ReferenceCfbLines(cipher, passphrase, lines);
  std::string joined, joinedSealed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    FUZZ_CHECK(DecodeBase64(sealed[i]) == reference[i]);
    joined += lines[i];
    joinedSealed += reference[i];
  }
  TextLines back;
  DecryptLines(sealed, passphrase, cipher, back);
  FUZZ_CHECK(back == lines);

  // One register through all lines: the joined line encrypts to the joined ciphertext.
  TextLines one;
  EncryptLines({joined}, passphrase, cipher, one);
  FUZZ_CHECK(one.size() == 1 && DecodeBase64(one[0]) == joinedSealed);
  FUZZ_CHECK(fuzz::IsWiped(cipher));
  return 0;
}
