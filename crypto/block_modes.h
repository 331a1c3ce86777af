#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "crypto/block_word.h"
#include "crypto/blockcipher.h"

namespace norvane {

// The loops a cipher can take over as a whole (see RunAccelerated below).
enum class ModeLoop { CbcEncrypt, CbcDecrypt, CfbEncrypt, CfbDecrypt };

// The chaining modes, written once for every cipher. A cipher derives from
// TNrv_blockmodes<Itself, ItsKeyMaterial, BlockBytes> and supplies only
//   void ScheduleKey(const std::uint8_t* key, std::int32_t keyBytes) noexcept;
//   Word EncryptBlock(Word block) const noexcept;
//   Word DecryptBlock(Word block) const noexcept;
// with Word = BlockWord<BlockBytes> (crypto/block_word.h), and optionally
// void OnWipe() noexcept for state outside the key material, and, for an 8-byte block read as
// big-endian words, static constexpr std::endian kWordOrder = std::endian::big. Blocks travel as
// values, so the serial loops (CBC and CFB encryption) keep the register in a machine register from
// one block to the next instead of storing and reloading it.
//
// A cipher that can run several independent blocks at once (interleaved rounds, SIMD) also
// declares
//   static constexpr int kParallelBlocks = N;
//   void EncryptBlocks(const Word* in, Word* out) const noexcept;  // N blocks; in may be out
//   void DecryptBlocks(const Word* in, Word* out) const noexcept;
// and CBC decryption and CFB decryption, which need no previous output, use them. The bytes
// are those of the one-block path. The block routines are meant to be inlined into the loops
// whole: NORVANE_BLOCK_TRANSFORM (crypto/lanes.h) says so to the compiler.
//
// A cipher with processor-specific code for whole loops declares
//   bool RunAccelerated(ModeLoop loop, std::uint8_t* reg, const std::uint8_t* in,
//                       std::uint8_t* out, std::size_t count) const noexcept;
// count being whole blocks for CBC and bytes for CFB; it runs the loop, register included, and
// returns true, or returns false and leaves everything to the portable loops.
//
// The member definitions live in block_modes_impl.h, which only the cipher's own .cpp
// includes and explicitly instantiates; the cipher header declares the instantiation extern.
// That keeps each cipher's block routines visible, and inlined, in its mode loops.
template <class Cipher, class KeyMaterial, int BlockBytes>
class TNrv_blockmodes : public TNrv_blockcipher {
  static_assert(BlockBytes == 8 || BlockBytes == 16);

 public:
  static constexpr int kBlockBytes = BlockBytes;
  using Block = std::array<std::uint8_t, BlockBytes>;
  using Word = BlockWord<BlockBytes>;

  ~TNrv_blockmodes() override;

  void Init(const void* key, std::int32_t keySize, const void* iv = nullptr) override;
  void Wipe() noexcept override;
  void Reset() noexcept override;
  void EncryptECB(const void* in, void* out) override;
  void DecryptECB(const void* in, void* out) override;
  void EncryptCBC(const void* in, void* out, std::int32_t length) override;
  void DecryptCBC(const void* in, void* out, std::int32_t length) override;
  void EncryptCFB(const void* in, void* out, std::int32_t length) override;
  void DecryptCFB(const void* in, void* out, std::int32_t length) override;
  std::unique_ptr<TNrv_blockcipher> Clone() const override;

  std::span<const std::uint8_t> KeyMaterialView() const noexcept override;
  std::span<const std::uint8_t> IVView() const noexcept override { return iv_; }
  std::span<const std::uint8_t> RegisterView() const noexcept override { return register_; }

 protected:
  TNrv_blockmodes(std::string algorithm, std::int32_t maxKeySize, std::int32_t algorithmId);

  KeyMaterial key_;

 private:
  Cipher& Self() noexcept { return static_cast<Cipher&>(*this); }
  const Cipher& Self() const noexcept { return static_cast<const Cipher&>(*this); }
  void FillSecrets() noexcept;
  bool TryAccelerated(ModeLoop loop, const std::uint8_t* in, std::uint8_t* out,
                      std::size_t count) noexcept;
  void FinalPiece(const std::uint8_t* in, std::uint8_t* out, std::int32_t length) const noexcept;

  Block iv_;
  Block register_;
};

}  // namespace norvane
