#include "crypto/secret_bytes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "crypto/secure_fill.h"
#include "platform/secure_memory.h"

namespace norvane {

namespace {

std::size_t WholePages(std::size_t bytes) noexcept {
  const std::size_t page = platform::SecretPageBytes();
  return (bytes + page - 1) / page * page;
}

}  // namespace

SecretBytes::SecretBytes(std::size_t size) {
  Resize(size);
}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void SecretBytes::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  const std::size_t bytes = WholePages(capacity);
  void* block = platform::AllocateSecretPages(bytes);
  auto* grown = static_cast<std::uint8_t*>(block);
  if (size_ != 0) std::memcpy(grown, data_, size_);
  const std::size_t size = size_;
  Release();
  data_ = grown;
  size_ = size;
  capacity_ = bytes;
}

void SecretBytes::Resize(std::size_t size) {
  if (size > capacity_) Reserve(size);
  if (size < size_) {
    SecureFill(data_ + size, size_ - size, 0);
  } else if (size > size_) {
    std::memset(data_ + size_, 0, size - size_);
  }
  size_ = size;
}

void SecretBytes::Append(const void* bytes, std::size_t size) {
  if (size == 0) return;
  // Doubling keeps the copies, each wiped behind it, few for a line read byte by byte.
  if (size_ + size > capacity_) Reserve(std::max(size_ + size, 2 * capacity_));
  std::memcpy(data_ + size_, bytes, size);
  size_ += size;
}

void SecretBytes::Clear() noexcept {
  if (data_ != nullptr) SecureFill(data_, capacity_, 0);
  size_ = 0;
}

void SecretBytes::Release() noexcept {
  if (data_ == nullptr) return;
  SecureFill(data_, capacity_, 0);
  platform::ReleaseSecretPages(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

void KeepProcessOutOfCoreDumps() noexcept {
  platform::KeepProcessOutOfCoreDumps();
}

}  // namespace norvane
