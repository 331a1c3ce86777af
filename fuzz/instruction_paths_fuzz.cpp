// The processor-extension code (AES instructions for Rijndael, 256-bit vectors for GOST and
// MISTY1) against the portable code of the same cipher: two components keyed alike, one on
// each path, run the same sequence of operations of the input's choosing (ECB both ways, CBC
// and CFB both ways with any lengths, in place or not, resets) and must agree byte for byte,
// register included, after every step.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "crypto/cipher_list.h"
#include "crypto/cpu_features.h"
#include "fuzz/fuzz_support.h"

namespace {

using norvane::TNrv_blockcipher;
using Bytes = std::vector<std::uint8_t>;

struct Pair {
  std::unique_ptr<TNrv_blockcipher> extended, portable;
};

// The ciphers that have an extension path.
std::vector<Pair>& Pairs() {
  static auto pairs = [] {
    auto extended = norvane::CreateCipherComponents();
    auto portable = norvane::CreateCipherComponents();
    std::vector<Pair> made;
    for (std::size_t i = 0; i < extended.size(); ++i) {
      const std::string& name = extended[i]->Algorithm();
      if (name == "Rijndael" || name == "Gost" || name == "Misty1") {
        made.push_back({std::move(extended[i]), std::move(portable[i])});
      }
    }
    norvane::SetInstructionExtensionsAllowed(true);
    if (!norvane::cpu::AesNiUsable() || !norvane::cpu::Avx2Usable()) {
      std::fprintf(stderr,
                   "instruction_paths_fuzz: this processor lacks AES-NI or AVX2; "
                   "some comparisons are portable against portable\n");
    }
    return made;
  }();
  return pairs;
}

enum Step { kEncryptEcb, kDecryptEcb, kEncryptCbc, kDecryptCbc, kEncryptCfb, kDecryptCfb, kReset };

void Run(TNrv_blockcipher& cipher, Step step, const Bytes& in, Bytes& out, bool inPlace) {
  const std::uint8_t* source = in.data();
  if (inPlace) {
    std::copy(in.begin(), in.end(), out.begin());
    source = out.data();
  }
  const auto length = static_cast<std::int32_t>(in.size());
  switch (step) {
    case kEncryptEcb:
      return cipher.EncryptECB(source, out.data());
    case kDecryptEcb:
      return cipher.DecryptECB(source, out.data());
    case kEncryptCbc:
      return cipher.EncryptCBC(source, out.data(), length);
    case kDecryptCbc:
      return cipher.DecryptCBC(source, out.data(), length);
    case kEncryptCfb:
      return cipher.EncryptCFB(source, out.data(), length);
    case kDecryptCfb:
      return cipher.DecryptCFB(source, out.data(), length);
    case kReset:
      return cipher.Reset();
  }
}

bool SameState(const TNrv_blockcipher& a, const TNrv_blockcipher& b) {
  return std::ranges::equal(a.RegisterView(), b.RegisterView()) &&
         std::ranges::equal(a.IVView(), b.IVView());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  auto& pairs = Pairs();
  Pair& pair = pairs[provider.ConsumeIntegralInRange<std::size_t>(0, pairs.size() - 1)];
  const auto block = static_cast<std::size_t>(pair.extended->BlockSize() / 8);
  const norvane::fuzz::FuzzedKey key = norvane::fuzz::ConsumeKey(provider, *pair.extended);
  norvane::SetInstructionExtensionsAllowed(true);
  key.Init(*pair.extended);
  norvane::SetInstructionExtensionsAllowed(false);
  key.Init(*pair.portable);
  norvane::SetInstructionExtensionsAllowed(true);
  FUZZ_CHECK(SameState(*pair.extended, *pair.portable));

  while (provider.remaining_bytes() > 0) {
    const auto step = static_cast<Step>(provider.ConsumeIntegralInRange<int>(kEncryptEcb, kReset));
    const bool inPlace = provider.ConsumeBool();
    const std::size_t length = step == kEncryptEcb || step == kDecryptEcb
                                   ? block
                                   : provider.ConsumeIntegralInRange<std::size_t>(0, 4096);
    Bytes in = provider.ConsumeBytes<std::uint8_t>(length);
    in.resize(length);
    Bytes fast(length), portable(length);
    Run(*pair.extended, step, in, fast, inPlace);
    Run(*pair.portable, step, in, portable, inPlace);
    FUZZ_CHECK(fast == portable);
    FUZZ_CHECK(SameState(*pair.extended, *pair.portable));
  }
  pair.extended->Wipe();
  pair.portable->Wipe();
  return 0;
}
