#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "app/age/age_errors.h"
#include "app/age/byte_stream.h"
#include "app/jobs/file_job.h"
#include "crypto/secret_bytes.h"

namespace norvane::fuzz {

// Bytes in memory as an age source.
class BytesSource : public age::ByteSource {
 public:
  explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
  std::size_t Read(std::uint8_t* out, std::size_t size) override {
    const std::size_t take = std::min(size, bytes_.size() - used_);
    std::memcpy(out, bytes_.data() + used_, take);
    used_ += take;
    return take;
  }

 private:
  std::string_view bytes_;
  std::size_t used_ = 0;
};

class StringSink : public age::ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override {
    bytes.append(reinterpret_cast<const char*>(data), size);
  }
  std::string bytes;
};

enum class AgeOutcome { Opened, IncorrectPassphrase, Refused };

struct AgeReading {
  AgeOutcome outcome = AgeOutcome::Refused;
  // Everything that reached the sink, whatever the outcome.
  std::string released;
};

// The passphrase of a target's age files, made once.
inline jobs::JobPassphrase AgePassphrase(std::string_view text) {
  SecretBytes bytes;
  bytes.Append(text);
  return jobs::JobPassphrase(std::move(bytes));
}

// An age file decrypted through the front door from in (the caller's bytes, or a named file)
// into memory; an AgeError is a refusal, anything else it raises is left to go on and end the
// run as a finding.
inline AgeReading ReadAge(const jobs::Endpoint& in, const jobs::JobPassphrase& passphrase,
                          const jobs::JobOptions& options) {
  StringSink sink;
  jobs::FileJob job;
  job.action = jobs::Action::Decrypt;
  job.format = jobs::Format::Age;
  job.in = in;
  job.out = jobs::Endpoint::Sink(sink);
  job.passphrase = &passphrase;
  job.options = options;
  AgeReading reading;
  try {
    reading.outcome = jobs::RunFileJob(job).result == FileCommandResult::Decrypted
                          ? AgeOutcome::Opened
                          : AgeOutcome::IncorrectPassphrase;
  } catch (const age::AgeError&) {
    reading.outcome = AgeOutcome::Refused;
  }
  reading.released = std::move(sink.bytes);
  return reading;
}

inline AgeReading ReadAge(std::string_view file, const jobs::JobPassphrase& passphrase,
                          const jobs::JobOptions& options) {
  BytesSource source(file);
  return ReadAge(jobs::Endpoint::Source(source), passphrase, options);
}

}  // namespace norvane::fuzz
