#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/commands/algorithm_list.h"
#include "crypto/cipher_list.h"
#include "tests/support/temp_folder.h"

namespace norvane::test {

// One test per cipher of the algorithm list, with the list selecting that cipher and a fresh
// folder to work in.
class PerCipher : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    ASSERT_LT(GetParam(), components_.size());
    algorithms_.Select(static_cast<int>(GetParam()));
  }

  TNrv_blockcipher& Cipher() { return *components_[GetParam()]; }
  std::size_t BlockBytes() { return static_cast<std::size_t>(Cipher().BlockSize() / 8); }

  std::vector<std::unique_ptr<TNrv_blockcipher>> components_ = CreateCipherComponents();
  AlgorithmList algorithms_{components_};
  TempFolder folder_;
};

inline std::string CipherName(const ::testing::TestParamInfo<std::size_t>& info) {
  return CreateCipherComponents()[info.param]->Algorithm();
}

#define NORVANE_FOR_EVERY_CIPHER(Suite)                                                       \
  INSTANTIATE_TEST_SUITE_P(AllCiphers, Suite,                                                 \
                           ::testing::Range<std::size_t>(0, CreateCipherComponents().size()), \
                           ::norvane::test::CipherName)

inline bool AllFF(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

inline bool IsWiped(const TNrv_blockcipher& c) {
  return !c.Initialized() && AllFF(c.KeyMaterialView()) && AllFF(c.IVView()) &&
         AllFF(c.RegisterView());
}

}  // namespace norvane::test
