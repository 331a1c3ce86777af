#pragma once

// Definitions of TNrv_blockmodes. Include only from a cipher's .cpp, after the cipher's block
// routines, and instantiate there: template class TNrv_blockmodes<...>;

#include <cstring>
#include <memory>

#include "crypto/block_modes.h"
#include "crypto/bytes.h"
#include "crypto/secret_bytes.h"
#include "crypto/secure_fill.h"

namespace norvane {

namespace detail {

// The byte order of the cipher's 8-byte block words; little unless it says otherwise. Read
// only inside member functions, where the cipher class is complete.
template <class C>
constexpr std::endian WordOrder() {
  if constexpr (requires { C::kWordOrder; }) {
    return C::kWordOrder;
  } else {
    return std::endian::little;
  }
}

template <class C>
inline constexpr std::endian kOrder = WordOrder<C>();

// How many blocks the cipher's multi-block routines take at once; 1 when it has none.
template <class C>
constexpr int ParallelBlocks() {
  if constexpr (requires { C::kParallelBlocks; }) {
    return C::kParallelBlocks;
  } else {
    return 1;
  }
}

}  // namespace detail

template <class C, class K, int B>
TNrv_blockmodes<C, K, B>::TNrv_blockmodes(std::string algorithm, std::int32_t maxKeySize,
                                          std::int32_t algorithmId)
    : TNrv_blockcipher(std::move(algorithm), B * 8, maxKeySize, algorithmId) {
  FillSecrets();
}

template <class C, class K, int B>
TNrv_blockmodes<C, K, B>::~TNrv_blockmodes() {
  // The cipher's own members are gone by now; the key material lives here, so it can still be
  // scrubbed.
  if (initialized_) FillSecrets();
  initialized_ = false;
}

template <class C, class K, int B>
std::unique_ptr<TNrv_blockcipher> TNrv_blockmodes<C, K, B>::Clone() const {
  return std::make_unique<C>();
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::FillSecrets() noexcept {
  SecureFillObject(key_, 0xFF);
  SecureFillObject(iv_, 0xFF);
  SecureFillObject(register_, 0xFF);
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::Wipe() noexcept {
  FillSecrets();
  if constexpr (requires(C & c) { c.OnWipe(); }) Self().OnWipe();
  initialized_ = false;
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::Init(const void* key, std::int32_t keySize, const void* iv) {
  if (initialized_) Wipe();  // before the size check: a refused re-key still leaves it wiped
  if (keySize > MaxKeySize() || keySize <= 0 || keySize % 8 != 0) ThrowInvalidKeySize(keySize);
  Self().ScheduleKey(static_cast<const std::uint8_t*>(key), keySize / 8);
  if (iv != nullptr) {
    std::memcpy(iv_.data(), iv, B);
  } else {
    iv_.fill(0xFF);
    words::Store<detail::kOrder<C>>(
        iv_.data(), Self().EncryptBlock(words::Load<Word, detail::kOrder<C>>(iv_.data())));
  }
  register_ = iv_;
  initialized_ = true;
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::Reset() noexcept {
  register_ = iv_;
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::EncryptECB(const void* in, void* out) {
  if (!initialized_) ThrowNotInitialized();
  words::Store<detail::kOrder<C>>(static_cast<std::uint8_t*>(out),
                                  Self().EncryptBlock(words::Load<Word, detail::kOrder<C>>(
                                      static_cast<const std::uint8_t*>(in))));
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::DecryptECB(const void* in, void* out) {
  if (!initialized_) ThrowNotInitialized();
  words::Store<detail::kOrder<C>>(static_cast<std::uint8_t*>(out),
                                  Self().DecryptBlock(words::Load<Word, detail::kOrder<C>>(
                                      static_cast<const std::uint8_t*>(in))));
}

// Here rather than in detail: the cipher's hook may be private to its friend, this class.
template <class C, class K, int B>
bool TNrv_blockmodes<C, K, B>::TryAccelerated(ModeLoop loop, const std::uint8_t* in,
                                              std::uint8_t* out, std::size_t count) noexcept {
  if constexpr (requires(const C& c) {
                  c.RunAccelerated(loop, register_.data(), in, out, count);
                }) {
    return Self().RunAccelerated(loop, register_.data(), in, out, count);
  } else {
    return false;
  }
}

// The piece after the last whole block of a CBC call: XOR with E(register). The register stays
// as it is, so decryption of the piece is the same operation.
template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::FinalPiece(const std::uint8_t* in, std::uint8_t* out,
                                          std::int32_t length) const noexcept {
  if (length <= 0) return;
  Block pad;
  const WipeWhenDone wipePad(pad, 0xFF);
  words::Store<detail::kOrder<C>>(
      pad.data(), Self().EncryptBlock(words::Load<Word, detail::kOrder<C>>(register_.data())));
  bytes::XorBytes(out, in, pad.data(), length);
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::EncryptCBC(const void* in, void* out, std::int32_t length) {
  if (!initialized_) ThrowNotInitialized();
  if (length <= 0) return;
  auto* src = static_cast<const std::uint8_t*>(in);
  auto* dst = static_cast<std::uint8_t*>(out);
  const auto whole = static_cast<std::size_t>(length / B);
  const C& cipher = Self();
  if (!TryAccelerated(ModeLoop::CbcEncrypt, src, dst, whole)) {
    Word chain = words::Load<Word, detail::kOrder<C>>(register_.data());
    for (std::size_t i = 0; i < whole; ++i) {
      chain = cipher.EncryptBlock(chain ^ words::Load<Word, detail::kOrder<C>>(src + i * B));
      words::Store<detail::kOrder<C>>(dst + i * B, chain);
    }
    words::Store<detail::kOrder<C>>(register_.data(), chain);
  }
  FinalPiece(src + whole * B, dst + whole * B, length % B);
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::DecryptCBC(const void* in, void* out, std::int32_t length) {
  if (!initialized_) ThrowNotInitialized();
  if (length <= 0) return;
  auto* src = static_cast<const std::uint8_t*>(in);
  auto* dst = static_cast<std::uint8_t*>(out);
  const auto whole = static_cast<std::size_t>(length / B);
  const C& cipher = Self();
  if (!TryAccelerated(ModeLoop::CbcDecrypt, src, dst, whole)) {
    // Every ciphertext block is read before its plaintext is stored: decryption may run in place.
    Word previous = words::Load<Word, detail::kOrder<C>>(register_.data());
    std::size_t i = 0;
    if constexpr (constexpr int P = detail::ParallelBlocks<C>(); P > 1) {
      Word sealed[P], plain[P];
      const WipeWhenDone wipePlain(plain, 0xFF);
      for (; i + P <= whole; i += P) {
#pragma GCC unroll 16
        for (int k = 0; k < P; ++k)
          sealed[k] = words::Load<Word, detail::kOrder<C>>(src + (i + k) * B);
        cipher.DecryptBlocks(sealed, plain);
        words::Store<detail::kOrder<C>>(dst + i * B, plain[0] ^ previous);
#pragma GCC unroll 16
        for (int k = 1; k < P; ++k)
          words::Store<detail::kOrder<C>>(dst + (i + k) * B, plain[k] ^ sealed[k - 1]);
        previous = sealed[P - 1];
      }
    }
    for (; i < whole; ++i) {
      const Word sealed = words::Load<Word, detail::kOrder<C>>(src + i * B);
      words::Store<detail::kOrder<C>>(dst + i * B, cipher.DecryptBlock(sealed) ^ previous);
      previous = sealed;
    }
    words::Store<detail::kOrder<C>>(register_.data(), previous);
  }
  FinalPiece(src + whole * B, dst + whole * B, length % B);
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::EncryptCFB(const void* in, void* out, std::int32_t length) {
  if (!initialized_) ThrowNotInitialized();
  if (length <= 0) return;
  auto* src = static_cast<const std::uint8_t*>(in);
  auto* dst = static_cast<std::uint8_t*>(out);
  const auto count = static_cast<std::size_t>(length);
  const C& cipher = Self();
  if (!TryAccelerated(ModeLoop::CfbEncrypt, src, dst, count)) {
    Word reg = words::Load<Word, detail::kOrder<C>>(register_.data());
    for (std::size_t i = 0; i < count; ++i) {
      const auto c = static_cast<std::uint8_t>(
          src[i] ^ words::FirstByte<detail::kOrder<C>>(cipher.EncryptBlock(reg)));
      dst[i] = c;
      reg = words::ShiftIn<detail::kOrder<C>>(reg, c);
    }
    words::Store<detail::kOrder<C>>(register_.data(), reg);
  }
}

template <class C, class K, int B>
void TNrv_blockmodes<C, K, B>::DecryptCFB(const void* in, void* out, std::int32_t length) {
  if (!initialized_) ThrowNotInitialized();
  if (length <= 0) return;
  auto* src = static_cast<const std::uint8_t*>(in);
  auto* dst = static_cast<std::uint8_t*>(out);
  const auto count = static_cast<std::size_t>(length);
  const C& cipher = Self();
  if (TryAccelerated(ModeLoop::CfbDecrypt, src, dst, count)) {
    return;
  }
  Word reg = words::Load<Word, detail::kOrder<C>>(register_.data());
  std::size_t i = 0;
  if constexpr (constexpr int P = detail::ParallelBlocks<C>(); P > 1) {
    // The register before byte i + k is the 8-byte window at k of (register, the next P
    // ciphertext bytes): all P windows are known up front, so their encryptions run together.
    static_assert(B == 8 && (P < 8 || P % 8 == 0));
    constexpr int kWords = P < 8 ? 1 : P / 8;
    constexpr int kWordBytes = P < 8 ? P : 8;
    std::uint64_t line[kWords + 1];
    Word windows[P], pads[P];
    const WipeWhenDone wipePads(pads, 0xFF);
    for (; i + P <= count; i += P) {
      line[0] = reg;
      for (int j = 0; j < kWords; ++j) {
        line[j + 1] = words::LoadLeading<kWordBytes, detail::kOrder<C>>(
            src + i + 8 * j);  // read before any store
      }
#pragma GCC unroll 16
      for (int k = 0; k < P; ++k)
        windows[k] = words::Window<detail::kOrder<C>>(line[k / 8], line[k / 8 + 1], k % 8);
      cipher.EncryptBlocks(windows, pads);
      for (int j = 0; j < kWords; ++j) {
        std::uint64_t keystream = 0;
#pragma GCC unroll 8
        for (int k = 0; k < kWordBytes; ++k) {
          keystream |= words::ByteAt<detail::kOrder<C>>(
              words::FirstByte<detail::kOrder<C>>(pads[8 * j + k]), k);
        }
        words::StoreLeading<kWordBytes, detail::kOrder<C>>(dst + i + 8 * j,
                                                           line[j + 1] ^ keystream);
      }
      reg = P < 8 ? words::Window<detail::kOrder<C>>(line[0], line[1], P % 8) : line[kWords];
    }
  }
  for (; i < count; ++i) {
    const std::uint8_t c = src[i];  // read first: decryption may run in place
    dst[i] = static_cast<std::uint8_t>(
        c ^ words::FirstByte<detail::kOrder<C>>(cipher.EncryptBlock(reg)));
    reg = words::ShiftIn<detail::kOrder<C>>(reg, c);
  }
  words::Store<detail::kOrder<C>>(register_.data(), reg);
}

template <class C, class K, int B>
std::span<const std::uint8_t> TNrv_blockmodes<C, K, B>::KeyMaterialView() const noexcept {
  return {reinterpret_cast<const std::uint8_t*>(&key_), sizeof(K)};
}

}  // namespace norvane
