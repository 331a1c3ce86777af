#include "tests/support/age_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "crypto/exception.h"
#include "tests/support/vectors.h"

namespace norvane::age::test {

std::size_t StringSource::Read(std::uint8_t* data, std::size_t size) {
  const std::size_t take = std::min(size, bytes_.size() - used_);
  std::memcpy(data, bytes_.data() + used_, take);
  used_ += take;
  return take;
}

std::string Encrypt(const std::string& plaintext, std::string_view passphrase, bool armor,
                    unsigned threads) {
  WriteSettings settings;
  settings.workFactor = kFastWorkFactor;
  settings.armor = armor;
  settings.threads = threads;
  StringSink sink;
  AgeWriter writer(sink, passphrase, settings);
  writer.Write(reinterpret_cast<const std::uint8_t*>(plaintext.data()), plaintext.size());
  writer.Finish();
  return sink.bytes;
}

ReadSettings WithThreads(unsigned threads) {
  ReadSettings settings;
  settings.threads = threads;
  return settings;
}

Decrypted Decrypt(const std::string& file, std::string_view passphrase,
                  const ReadSettings& settings) {
  StringSource source(file);
  StringSink sink;
  Decrypted decrypted;
  decrypted.result = DecryptAge(source, passphrase, sink, settings);
  decrypted.plaintext = std::move(sink.bytes);
  return decrypted;
}

std::string DecryptError(const std::string& file, std::string_view passphrase,
                         const ReadSettings& settings) {
  try {
    Decrypt(file, passphrase, settings);
  } catch (const Exception& error) {
    return error.what();
  }
  return "no error";
}

std::string KitVector::Key(const std::string& name) const {
  const auto found = keys.find(name);
  return found == keys.end() ? std::string() : found->second;
}

KitVector ReadKitVector(const std::string& name) {
  return ReadKitVectorFile(norvane::test::TestDataPath("age-testkit/" + name));
}

KitVector ReadKitVectorFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open test-kit file " + path);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t split = all.find("\n\n");
  if (split == std::string::npos) throw std::runtime_error("no key lines in " + path);
  KitVector vector;
  std::istringstream lines(all.substr(0, split));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos)
      vector.keys.emplace(line.substr(0, colon), line.substr(colon + 2));
  }
  vector.file = all.substr(split + 2);
  return vector;
}

std::vector<std::uint8_t> DigestByTool(const std::string& tool, const std::string& bytes) {
  char path[] = "/tmp/norvane-digest.XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error("no temporary file for " + tool);
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  std::string hex;
  if (written) {
    if (FILE* pipe = ::popen((tool + " < " + path).c_str(), "r")) {
      for (int c; (c = std::fgetc(pipe)) != EOF && std::isxdigit(c);) hex += static_cast<char>(c);
      ::pclose(pipe);
    }
  }
  ::unlink(path);
  if (hex.empty()) throw std::runtime_error(tool + " gave no digest");
  return norvane::test::Hex(hex);
}

}  // namespace norvane::age::test
