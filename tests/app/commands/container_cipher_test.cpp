// Telling a container's cipher from its check block, on the frozen containers of every cipher.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>

#include "app/commands/container_cipher.h"
#include "app/commands/file_commands.h"
#include "platform/file.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/vectors.h"

namespace norvane::test {
namespace {

std::string FrozenPath(const std::string& algorithm) {
  std::string name;
  for (const char c : algorithm) {
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return TestDataPath("containers/" + name + ".nrv");
}

std::string FrozenContainer(const std::string& algorithm) {
  return ReadFile(FrozenPath(algorithm));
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

// The file command with the check blocks of every cipher opens each frozen container with its
// own cipher, whatever the list selects, and says which; with the selected cipher alone it
// refuses the others and, when asked, names the one that would open the file.
TEST(ContainerCipher, DecryptionFindsOrNamesTheCipherOfEveryFrozenContainer) {
  const auto components = CreateCipherComponents();
  AlgorithmList algorithms(components);
  const ContainerCheckBlocks candidates("frozen fixture", algorithms);
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  TempFolder folder;
  FileCommandOptions found;
  found.baseFolder = folder.Path();
  found.candidates = &candidates;
  FileCommandOptions named = found;
  named.candidates = nullptr;
  named.nameMatchingCipher = true;
  for (std::size_t i = 0; i < components.size(); ++i) {
    SCOPED_TRACE(components[i]->Algorithm());
    WriteFile(folder / "sealed", FrozenContainer(components[i]->Algorithm()));
    algorithms.Select(static_cast<int>((i + 1) % components.size()));  // never its own
    FileCommandOutcome outcome =
        DecryptFileCommand("sealed", "back", "frozen fixture", algorithms, found);
    ASSERT_EQ(outcome.result, FileCommandResult::Decrypted);
    EXPECT_EQ(outcome.cipher, i);
    EXPECT_TRUE(ReadFile(folder / "back") == plain);
    ::unlink((folder / "back").c_str());

    outcome = DecryptFileCommand("sealed", "back", "frozen fixture", algorithms, named);
    EXPECT_EQ(outcome.result, FileCommandResult::IncorrectPassphrase);
    EXPECT_EQ(outcome.cipher, i);
    EXPECT_FALSE(FileExists(folder / "back"));
    for (const auto& component : components) EXPECT_TRUE(IsWiped(*component));
  }
  // Another passphrase: no cipher matches, and nothing is named or written.
  const ContainerCheckBlocks other("frozen fixturE", algorithms);
  found.candidates = &other;
  for (const FileCommandOptions& options : {found, named}) {
    const FileCommandOutcome outcome =
        DecryptFileCommand("sealed", "back", "frozen fixturE", algorithms, options);
    EXPECT_EQ(outcome.result, FileCommandResult::IncorrectPassphrase);
    EXPECT_EQ(outcome.cipher, std::nullopt);
    EXPECT_FALSE(FileExists(folder / "back"));
  }
}

// A stream is told its cipher the same way, before a byte goes out.
TEST(ContainerCipher, StreamsOfEveryCipherAreIdentifiedAndDecrypted) {
  const auto components = CreateCipherComponents();
  const AlgorithmList algorithms(components);
  const ContainerCheckBlocks candidates("frozen fixture", algorithms);
  const std::string plain = ReadFile(TestDataPath("containers/plain.bin"));
  for (std::size_t i = 0; i < components.size(); ++i) {
    SCOPED_TRACE(components[i]->Algorithm());
    platform::InputFile file;
    ASSERT_TRUE(file.Open(FrozenPath(components[i]->Algorithm())));
    EXPECT_EQ(IdentifyContainer(file.Handle(), candidates), i);
    platform::InputFile again;
    ASSERT_TRUE(again.Open(FrozenPath(components[i]->Algorithm())));
    std::string out;
    EXPECT_EQ(DecryptStreamOfAnyCipher(
                  again.Handle(),
                  [&out](const std::uint8_t* data, std::size_t size) {
                    out.append(reinterpret_cast<const char*>(data), size);
                  },
                  "frozen fixture", candidates, algorithms),
              i);
    EXPECT_TRUE(out == plain);
  }
}

}  // namespace
}  // namespace norvane::test
