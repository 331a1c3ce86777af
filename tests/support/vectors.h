#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::test {

using Bytes = std::vector<std::uint8_t>;

// "00 1A ff" or "001Aff" -> bytes; blanks are ignored.
Bytes Hex(std::string_view hex);
std::string ToHex(const std::uint8_t* data, std::size_t size);
inline std::string ToHex(const Bytes& b) {
  return ToHex(b.data(), b.size());
}

// A vector file: records of "Name = value" lines separated by blank lines; '#' starts a
// comment line. Each record maps its names to their values as written.
using VectorRecord = std::map<std::string, std::string>;
std::vector<VectorRecord> ReadVectorFile(const std::string& fileName);

// A file of constant tables: a "[NAME]" line, then the table's entries in hexadecimal, entry 0
// first, any number to a line; '#' starts a comment line. Each name maps to its entries.
std::map<std::string, std::vector<std::uint32_t>> ReadConstantTables(const std::string& fileName);

// Path of a file under tests/data.
std::string TestDataPath(const std::string& name);

}  // namespace norvane::test
