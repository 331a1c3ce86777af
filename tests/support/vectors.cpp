#include "tests/support/vectors.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace norvane::test {

namespace {

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument(std::string("not a hex digit: ") + c);
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

Bytes Hex(std::string_view hex) {
  Bytes out;
  int high = -1;
  for (char c : hex) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    const int v = Nibble(c);
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits");
  return out;
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    if (i) out.push_back(' ');
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

std::vector<VectorRecord> ReadVectorFile(const std::string& fileName) {
  std::ifstream in(fileName);
  if (!in) throw std::runtime_error("cannot open " + fileName);
  std::vector<VectorRecord> records;
  VectorRecord current;
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty() && line[0] == '#') continue;
    if (line.empty()) {
      if (!current.empty()) records.push_back(std::move(current));
      current.clear();
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) throw std::runtime_error("bad line in " + fileName + ": " + line);
    current[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  if (!current.empty()) records.push_back(std::move(current));
  return records;
}

std::map<std::string, std::vector<std::uint32_t>> ReadConstantTables(const std::string& fileName) {
  std::ifstream in(fileName);
  if (!in) throw std::runtime_error("cannot open " + fileName);
  std::map<std::string, std::vector<std::uint32_t>> tables;
  std::vector<std::uint32_t>* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &tables[line.substr(1, line.size() - 2)];
      continue;
    }
    if (current == nullptr) throw std::runtime_error("entries before a name in " + fileName);
    std::istringstream entries(line);
    for (std::string entry; entries >> entry;) {
      current->push_back(static_cast<std::uint32_t>(std::stoul(entry, nullptr, 16)));
    }
  }
  return tables;
}

std::string TestDataPath(const std::string& name) {
  return std::string(NORVANE_TEST_DATA_DIR) + "/" + name;
}

}  // namespace norvane::test
