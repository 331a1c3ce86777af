// Every cipher's CBC and CFB over random keys, IVs, lengths and split points: the bytes equal
// the single-block reference, the register ends where the reference's does, and decryption
// gives the input back, in place or not.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "crypto/cpu_features.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/mode_reference.h"

namespace {

using norvane::TNrv_blockcipher;
using norvane::test::ReferenceModes;
using Bytes = std::vector<std::uint8_t>;
using Operation = void (TNrv_blockcipher::*)(const void*, void*, std::int32_t);

// Runs the operation over in in calls whose lengths the fuzzer picks; CBC calls other than the
// last keep to whole blocks, as they must to chain like one call.
Bytes RunInPieces(TNrv_blockcipher& cipher, Operation operation, const Bytes& in, bool wholeBlocks,
                  bool inPlace, FuzzedDataProvider& provider) {
  const auto block = static_cast<std::size_t>(cipher.BlockSize() / 8);
  Bytes out = inPlace ? in : Bytes(in.size());
  const std::uint8_t* source = inPlace ? out.data() : in.data();
  std::size_t done = 0;
  for (const std::size_t piece :
       norvane::fuzz::ConsumePieces(provider, in.size(), wholeBlocks ? block : 1)) {
    (cipher.*operation)(source + done, out.data() + done, static_cast<std::int32_t>(piece));
    done += piece;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  auto& components = norvane::fuzz::Components();
  TNrv_blockcipher& cipher =
      *components[provider.ConsumeIntegralInRange<std::size_t>(0, components.size() - 1)];
  const norvane::fuzz::FuzzedKey key = norvane::fuzz::ConsumeKey(provider, cipher);
  const bool cbc = provider.ConsumeBool();
  const bool inPlace = provider.ConsumeBool();
  // Half of what is left at most, so the other half can choose the split points.
  const Bytes plain = provider.ConsumeBytes<std::uint8_t>(
      provider.ConsumeIntegralInRange<std::size_t>(0, provider.remaining_bytes() / 2));

  // Both the processor-extension paths and the portable ones.
  norvane::SetInstructionExtensionsAllowed(provider.ConsumeBool());
  key.Init(cipher);
  const Bytes start(cipher.IVView().begin(), cipher.IVView().end());
  ReferenceModes reference{cipher, start};
  const Bytes want = cbc ? reference.Cbc(plain, true) : reference.Cfb(plain, true);

  const Bytes sealed =
      RunInPieces(cipher, cbc ? &TNrv_blockcipher::EncryptCBC : &TNrv_blockcipher::EncryptCFB,
                  plain, cbc, inPlace, provider);
  FUZZ_CHECK(sealed == want);
  FUZZ_CHECK(std::equal(reference.reg.begin(), reference.reg.end(), cipher.RegisterView().begin()));

  cipher.Reset();
  FUZZ_CHECK(std::equal(start.begin(), start.end(), cipher.RegisterView().begin()));
  const Bytes back =
      RunInPieces(cipher, cbc ? &TNrv_blockcipher::DecryptCBC : &TNrv_blockcipher::DecryptCFB,
                  sealed, cbc, !inPlace, provider);
  FUZZ_CHECK(back == plain);
  // Decryption chains on the ciphertext, so it ends on the same register as encryption.
  FUZZ_CHECK(std::equal(reference.reg.begin(), reference.reg.end(), cipher.RegisterView().begin()));

  cipher.Wipe();
  FUZZ_CHECK(norvane::fuzz::IsWiped(cipher));
  return 0;
}
