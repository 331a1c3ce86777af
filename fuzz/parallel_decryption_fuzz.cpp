// ParallelDecryption against one serial call, for every cipher, CBC and 8-bit CFB: any key,
// IV, ciphertext, thread count, range size (rounded or not) and cut into pieces gives the
// same bytes, the final piece of CBC included.
#include <cstdint>
#include <vector>

#include "app/commands/parallel_decryption.h"
#include "crypto/cipher_list.h"
#include "crypto/cpu_features.h"
#include "fuzz/fuzz_support.h"

namespace {

using norvane::TNrv_blockcipher;
using Bytes = std::vector<std::uint8_t>;

// A second set, keyed like the first, so the serial and the threaded runs share no state.
std::vector<std::unique_ptr<TNrv_blockcipher>>& Others() {
  static auto components = norvane::CreateCipherComponents();
  return components;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto index =
      provider.ConsumeIntegralInRange<std::size_t>(0, norvane::fuzz::Components().size() - 1);
  TNrv_blockcipher& serial = *norvane::fuzz::Components()[index];
  TNrv_blockcipher& primary = *Others()[index];
  const auto block = static_cast<std::size_t>(serial.BlockSize() / 8);
  const norvane::fuzz::FuzzedKey key = norvane::fuzz::ConsumeKey(provider, serial);
  const bool cbc = provider.ConsumeBool();
  const auto threads = provider.ConsumeIntegralInRange<unsigned>(1, 8);
  const auto rangeBytes = provider.ConsumeIntegralInRange<std::size_t>(0, 1024);
  norvane::SetInstructionExtensionsAllowed(provider.ConsumeBool());
  const Bytes sealed = provider.ConsumeBytes<std::uint8_t>(
      provider.ConsumeIntegralInRange<std::size_t>(0, provider.remaining_bytes() / 2));
  const auto operation = cbc ? &TNrv_blockcipher::DecryptCBC : &TNrv_blockcipher::DecryptCFB;

  key.Init(serial);
  Bytes want(sealed.size());
  (serial.*operation)(sealed.data(), want.data(), static_cast<std::int32_t>(sealed.size()));
  serial.Wipe();

  Bytes got = sealed;
  key.Init(primary);
  {
    norvane::ParallelDecryption decryption(
        primary, [&key](TNrv_blockcipher& extra) { key.Init(extra); }, operation, threads,
        rangeBytes);
    std::size_t done = 0;
    for (const std::size_t piece : norvane::fuzz::ConsumePieces(provider, got.size(), block)) {
      decryption.Decrypt(got.data() + done, piece);
      done += piece;
    }
  }
  FUZZ_CHECK(got == want);
  primary.Wipe();
  return 0;
}
