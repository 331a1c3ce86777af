#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/age/age_reader.h"
#include "app/age/age_writer.h"
#include "app/age/byte_stream.h"
#include "crypto/exception.h"

namespace norvane::age::test {

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t used_ = 0;
};

class StringSink : public ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
  }
  std::string bytes;
};

// An age file of plaintext made by AgeWriter, at a work factor that keeps tests fast.
inline constexpr int kFastWorkFactor = 2;
std::string Encrypt(const std::string& plaintext, std::string_view passphrase, bool armor = false,
                    unsigned threads = 1);

ReadSettings WithThreads(unsigned threads);

struct Decrypted {
  ReadResult result = ReadResult::Opened;
  std::string plaintext;
};
Decrypted Decrypt(const std::string& file, std::string_view passphrase,
                  const ReadSettings& settings = {});

// The message DecryptAge fails with, or "no error".
std::string DecryptError(const std::string& file, std::string_view passphrase,
                         const ReadSettings& settings = {});

// One file of the age test kit: its key lines and the age file after them.
struct KitVector {
  std::multimap<std::string, std::string> keys;
  std::string file;
  std::string Key(const std::string& name) const;
};
KitVector ReadKitVector(const std::string& name);
// The same from a file anywhere: the whole kit, installed by scripts/install-age-testkit.sh.
KitVector ReadKitVectorFile(const std::string& path);

// The digest that a coreutils tool ("sha256sum", "sha1sum") gives of bytes: a reference
// of its own, beside the code under test.
std::vector<std::uint8_t> DigestByTool(const std::string& tool, const std::string& bytes);
inline std::vector<std::uint8_t> Sha256Of(const std::string& bytes) {
  return DigestByTool("sha256sum", bytes);
}

}  // namespace norvane::age::test
