#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/age/byte_stream.h"

namespace norvane::age {

inline constexpr char kArmorBegin[] = "-----BEGIN AGE ENCRYPTED FILE-----";
inline constexpr char kArmorEnd[] = "-----END AGE ENCRYPTED FILE-----";

// How many first bytes StartsLikeArmor wants to see, or all of a shorter file.
inline constexpr std::size_t kArmorDetectBytes = 256;

// True when the first bytes of a file are those of an armored age file, whole or damaged: a
// begin line in any form ("-----", perhaps blanks, "BEGIN" in any letter case) after white
// space, or after some other text, or nothing but white space for longer than a container's
// check block. None of these can be the start of a container, whose first 32 bytes look
// random; ArmorReader then names what is wrong.
bool StartsLikeArmor(std::span<const std::uint8_t> bytes) noexcept;

// Writes the strict PEM form age uses: the begin line, padded Base64 in lines of 64
// characters and a shorter last one, the end line, each ending in LF.
class ArmorWriter : public ByteSink {
 public:
  explicit ArmorWriter(ByteSink& out);
  void Write(const std::uint8_t* data, std::size_t size) override;
  // Writes the last line and the end line.
  void Finish();

 private:
  static constexpr std::size_t kLineBytes = 48;
  ByteSink& out_;
  std::array<std::uint8_t, kLineBytes> pending_{};
  std::size_t held_ = 0;
};

// Reads the binary file inside the armor. Only white space may stand before the begin line
// and after the end line; lines end in LF or CRLF; every Base64 line but the last has 64
// characters, the last one 1 to 64, and only it may be padded; the Base64 must be canonical.
// Anything else raises an AgeError when it is reached.
class ArmorReader : public ByteSource {
 public:
  explicit ArmorReader(ByteSource& in) : lines_(in) {}
  std::size_t Read(std::uint8_t* data, std::size_t size) override;

 private:
  // Decodes the next line into decoded_; false once the end line and what follows it have
  // been checked.
  bool DecodeNextLine();
  void ReadBegin();
  void CheckAfterEnd();

  LineReader lines_;
  std::string line_;
  std::vector<std::uint8_t> decoded_;
  std::size_t used_ = 0;
  bool begun_ = false;
  bool ended_ = false;
  bool lastLineSeen_ = false;
  bool anyData_ = false;
};

}  // namespace norvane::age
