#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

// Abstract base of the six block-cipher components. A component is keyed with Init (or
// InitFromPassphrase), runs any number of data operations, and is wiped when the key is no
// longer needed. Every data operation refuses with "<Algorithm>: Not initialized" before it
// touches anything. Buffer lengths are signed 32-bit byte counts; a negative length acts as 0.
// Output may be the same memory as input for every operation.
class TNrv_blockcipher {
 public:
  virtual ~TNrv_blockcipher() = default;
  TNrv_blockcipher(const TNrv_blockcipher&) = delete;
  TNrv_blockcipher& operator=(const TNrv_blockcipher&) = delete;

  // key: keySize / 8 bytes; keySize in bits, a multiple of 8 from 8 to MaxKeySize.
  // iv: one block, or nullptr for IV = E(all 0xFF).
  virtual void Init(const void* key, std::int32_t keySize, const void* iv = nullptr) = 0;
  virtual void Wipe() noexcept = 0;
  virtual void Reset() noexcept = 0;
  virtual void EncryptECB(const void* in, void* out) = 0;
  virtual void DecryptECB(const void* in, void* out) = 0;
  virtual void EncryptCBC(const void* in, void* out, std::int32_t length) = 0;
  virtual void DecryptCBC(const void* in, void* out, std::int32_t length) = 0;
  virtual void EncryptCFB(const void* in, void* out, std::int32_t length) = 0;
  virtual void DecryptCFB(const void* in, void* out, std::int32_t length) = 0;

  // A fresh, unkeyed component of the same cipher, sharing no state with this one: for work
  // that needs a second chaining register under the same key (one per thread).
  virtual std::unique_ptr<TNrv_blockcipher> Clone() const = 0;

  // Keys the cipher with the SHA-1 digest of the passphrase bytes (at most MaxKeySize bits of
  // it, otherwise all 160) and no IV. The digest buffer is overwritten before it is released.
  void InitFromPassphrase(std::string_view passphrase);

  // Published properties. Assignments land in shadow fields and change nothing that is read
  // or used: the values that hold are the constructor's.
  const std::string& Algorithm() const noexcept { return algorithm_; }
  void SetAlgorithm(std::string value) { shadowAlgorithm_ = std::move(value); }
  std::int32_t BlockSize() const noexcept { return blockSize_; }
  void SetBlockSize(std::int32_t value) noexcept { shadowSize_ = value; }
  std::int32_t MaxKeySize() const noexcept { return maxKeySize_; }
  void SetMaxKeySize(std::int32_t value) noexcept { shadowSize_ = value; }

  std::int32_t AlgorithmId() const noexcept { return algorithmId_; }
  bool Initialized() const noexcept { return initialized_; }

  // Read-only views of the secret state, for tests that prove it is wiped.
  virtual std::span<const std::uint8_t> KeyMaterialView() const noexcept = 0;
  virtual std::span<const std::uint8_t> IVView() const noexcept = 0;
  virtual std::span<const std::uint8_t> RegisterView() const noexcept = 0;

 protected:
  TNrv_blockcipher(std::string algorithm, std::int32_t blockSize, std::int32_t maxKeySize,
                   std::int32_t algorithmId)
      : algorithmId_(algorithmId),
        algorithm_(std::move(algorithm)),
        blockSize_(blockSize),
        maxKeySize_(maxKeySize) {}

  [[noreturn]] void ThrowNotInitialized() const;
  [[noreturn]] void ThrowInvalidKeySize(std::int32_t keySize) const;

  std::int32_t algorithmId_;
  bool initialized_ = false;

 private:
  std::string algorithm_;
  std::int32_t blockSize_;
  std::int32_t maxKeySize_;
  std::string shadowAlgorithm_;
  std::int32_t shadowSize_ = 0;
};

}  // namespace norvane
