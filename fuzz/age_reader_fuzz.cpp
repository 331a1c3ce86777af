// DecryptAge over any bytes, binary or armored: it opens them or refuses them with AgeError,
// never anything else, and what it opens comes out the same on one thread and on three.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/age/age_errors.h"
#include "app/age/age_reader.h"
#include "app/age/byte_stream.h"
#include "fuzz/fuzz_support.h"

namespace {

class BytesSource : public norvane::age::ByteSource {
 public:
  BytesSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Read(std::uint8_t* out, std::size_t size) override {
    const std::size_t take = size < size_ - used_ ? size : size_ - used_;
    std::memcpy(out, data_ + used_, take);
    used_ += take;
    return take;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

class StringSink : public norvane::age::ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
  }
  std::string bytes;
};

// The seeds are encrypted with this passphrase at work factor 2; files asking for more are
// refused before scrypt runs, so no input can take long.
constexpr char kPassphrase[] = "fuzz";
constexpr int kMaxWorkFactor = 2;

// The plaintext, or "refused" when the file was not opened.
std::string Open(const std::uint8_t* data, std::size_t size, unsigned threads) {
  BytesSource source(data, size);
  StringSink sink;
  norvane::age::ReadSettings settings;
  settings.maxWorkFactor = kMaxWorkFactor;
  settings.threads = threads;
  try {
    if (norvane::age::DecryptAge(source, kPassphrase, sink, settings) ==
        norvane::age::ReadResult::Opened) {
      return sink.bytes;
    }
  } catch (const norvane::age::AgeError&) {
  }
  return "refused";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FUZZ_CHECK(Open(data, size, 1) == Open(data, size, 3));
  return 0;
}
