// The owner of secret memory: its pages stay out of core dumps, what it lets go is wiped, and
// growing keeps the bytes.
#include "crypto/secret_bytes.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace norvane {
namespace {

// The VmFlags of the mapping of this process that holds address, from /proc/self/smaps.
std::string MappingFlags(const void* address) {
  const auto wanted = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
      inside = from <= wanted && wanted < to;
    } else if (inside && line.starts_with("VmFlags:")) {
      return line;
    }
  }
  return {};
}

// Growing byte by byte across several pages, as a line is read; every block it moves to is
// marked, and the inline form too. The marks are Linux's (/proc/self/smaps).
TEST(SecretBytes, PagesAreKeptOutOfCoreDumps) {
  SecretBytes secret;
  for (int i = 0; i < 10000; ++i) {
    const auto byte = static_cast<char>(i * 7);
    secret.Append(&byte, 1);
    if (i == 0 || i == 9999) {
      EXPECT_NE(MappingFlags(secret.Data()).find(" dd"), std::string::npos);
    }
  }
  const SecretBytes fixed(32);
  EXPECT_NE(MappingFlags(fixed.Data()).find(" dd"), std::string::npos);
}

TEST(SecretBytes, GrowingAndMovingKeepTheBytes) {
  SecretBytes secret;
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    const auto byte = static_cast<char>(i * 7);
    secret.Append(&byte, 1);
    expected += byte;
  }
  EXPECT_EQ(secret.View(), expected);
  const SecretBytes fixed(32);
  EXPECT_EQ(fixed.View(), std::string(32, '\0'));

  SecretBytes moved(std::move(secret));
  EXPECT_EQ(moved.View(), expected);
  EXPECT_TRUE(secret.Empty());  // NOLINT: a moved-from owner is empty, not half shared
}

TEST(SecretBytes, BytesLetGoAreWipedWhileTheMemoryIsKept) {
  SecretBytes secret;
  secret.Append(std::string(100, '\xAA'));
  const std::uint8_t* memory = secret.Data();
  secret.Resize(10);
  EXPECT_TRUE(std::all_of(memory + 10, memory + 100, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(secret.View(), std::string(10, '\xAA'));
  secret.Clear();
  EXPECT_TRUE(secret.Empty());
  EXPECT_TRUE(std::all_of(memory, memory + 100, [](std::uint8_t b) { return b == 0; }));

  std::uint8_t borrowed[16];
  std::fill(std::begin(borrowed), std::end(borrowed), 0x55);
  { const WipeWhenDone wipe(borrowed, sizeof borrowed, 0xFF); }
  EXPECT_TRUE(std::all_of(std::begin(borrowed), std::end(borrowed),
                          [](std::uint8_t b) { return b == 0xFF; }));
}

}  // namespace
}  // namespace norvane
