#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "crypto/secure_fill.h"

namespace norvane {

// The one owner of memory that holds a secret: a passphrase, a key, a digest, plaintext.
// Its bytes live in pages of their own that are kept out of core dumps (MADV_DONTDUMP) and
// locked in memory where the process's limit allows (a refused lock is no failure); every
// byte it ever held is overwritten through SecureFill when it is released and when it grows
// into a larger block. Fixed size by construction, growable with Append and Resize.
//
// SecretBytes::Fixed<N> is the same owner with its N bytes inline, for the blocks a command
// needs once per file (key blocks, the chunk it transforms in place): a mapping of its own for
// each would cost several system calls and locked pages per file, which shows on runs of many
// small files (bench/many_files.sh). Its bytes live where it lives, so they are kept out of
// core dumps by KeepProcessOutOfCoreDumps, which both programs call first.
class SecretBytes {
 public:
  template <std::size_t N>
  class Fixed;

  SecretBytes() noexcept = default;
  // size bytes, all zero.
  explicit SecretBytes(std::size_t size);
  ~SecretBytes() { Release(); }
  SecretBytes(SecretBytes&& other) noexcept;
  SecretBytes& operator=(SecretBytes&& other) noexcept;
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;

  std::uint8_t* Data() noexcept { return data_; }
  const std::uint8_t* Data() const noexcept { return data_; }
  std::size_t Size() const noexcept { return size_; }
  std::size_t Capacity() const noexcept { return capacity_; }
  bool Empty() const noexcept { return size_ == 0; }
  std::string_view View() const noexcept { return {reinterpret_cast<const char*>(data_), size_}; }

  // New bytes are zero; bytes cut off are wiped at once.
  void Resize(std::size_t size);
  void Append(const void* bytes, std::size_t size);
  void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
  // Wipes every byte and leaves it empty; the memory is kept for reuse.
  void Clear() noexcept;

 private:
  void Reserve(std::size_t capacity);
  void Release() noexcept;

  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // whole pages
};

template <std::size_t N>
class SecretBytes::Fixed {
 public:
  Fixed() noexcept { bytes_.fill(0); }
  // Filled with 0xFF, as the cipher components fill their key material.
  ~Fixed() { SecureFillObject(bytes_, 0xFF); }
  Fixed(const Fixed&) = delete;
  Fixed& operator=(const Fixed&) = delete;

  std::uint8_t* Data() noexcept { return bytes_.data(); }
  const std::uint8_t* Data() const noexcept { return bytes_.data(); }
  static constexpr std::size_t Size() noexcept { return N; }
  std::string_view View() const noexcept {
    return {reinterpret_cast<const char*>(bytes_.data()), N};
  }

 private:
  std::array<std::uint8_t, N> bytes_;
};

// Overwrites a buffer that something else owns (an array on the stack, a library's output)
// with value when the scope ends, however it ends.
class WipeWhenDone {
 public:
  WipeWhenDone(void* data, std::size_t size, std::uint8_t value = 0) noexcept
      : data_(data), size_(size), value_(value) {}
  // The whole of an object that holds its bytes in itself: an array, a digest state.
  template <class T>
  requires(std::is_trivially_copyable_v<T> &&
           !std::is_pointer_v<T>) explicit WipeWhenDone(T& object, std::uint8_t value = 0) noexcept
      : WipeWhenDone(&object, sizeof(T), value) {}
  ~WipeWhenDone() { SecureFill(data_, size_, value_); }
  WipeWhenDone(const WipeWhenDone&) = delete;
  WipeWhenDone& operator=(const WipeWhenDone&) = delete;

 private:
  void* data_;
  std::size_t size_;
  std::uint8_t value_;
};

// Makes the whole process non-dumpable: no core file and no ptrace by other users' tools, so
// a crash cannot leave secrets on disk. For programs to call first thing in main.
void KeepProcessOutOfCoreDumps() noexcept;

}  // namespace norvane
