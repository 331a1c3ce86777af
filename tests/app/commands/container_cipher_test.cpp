// Telling a container's cipher from its check block, on the frozen containers of every cipher.
#include <gtest/gtest.h>

#include <cctype>

#include "app/commands/container_cipher.h"
#include "tests/app/commands/cipher_fixture.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

std::string FrozenContainer(const std::string& algorithm) {
  std::string name;
  for (const char c : algorithm) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ReadFile(TestDataPath("containers/" + name + ".nrv"));
}

const std::uint8_t* Head(const std::string& file) {
  return reinterpret_cast<const std::uint8_t*>(file.data());
}

TEST(ContainerCipher, EveryFrozenContainerNamesItsOwnCipher) {
  const auto components = CreateCipherComponents();
  const AlgorithmList algorithms(components);
  const ContainerCheckBlocks blocks("frozen fixture", algorithms);
  for (std::size_t i = 0; i < components.size(); ++i) {
    SCOPED_TRACE(components[i]->Algorithm());
    EXPECT_EQ(blocks.Match(Head(FrozenContainer(components[i]->Algorithm()))), i);
    EXPECT_TRUE(IsWiped(*components[i]));
  }
}

TEST(ContainerCipher, NoCipherMatchesAnotherPassphraseOrAnyChangedByte) {
  const auto components = CreateCipherComponents();
  const AlgorithmList algorithms(components);
  const std::string rijndael = FrozenContainer("Rijndael");
  EXPECT_EQ(ContainerCheckBlocks("frozen fixturE", algorithms).Match(Head(rijndael)), std::nullopt);
  const ContainerCheckBlocks blocks("frozen fixture", algorithms);
  for (std::size_t at = 0; at < kKeyBlockBytes; ++at) {
    std::string changed = rijndael;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_EQ(blocks.Match(Head(changed)), std::nullopt) << "byte " << at;
  }
}

}  // namespace
}  // namespace norvane::test
