// Another process appends to the input while norvane-cli encrypts it: the tool reads until the
// end it finds, so the container holds a prefix of the final file, never less than the file
// held at the start and never bytes that were not in it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/commands/file_commands.h"
#include "tests/support/cipher_fixture.h"
#include "tests/support/cli_runner.h"

namespace norvane::test {
namespace {

constexpr std::size_t kStartBytes = 4 << 20;
constexpr int kAppends = 64;
constexpr std::size_t kAppendBytes = 64 << 10;

TEST(ConcurrentWriter, ContainerHoldsAPrefixOfTheGrowingInput) {
  TempFolder folder;
  WritePassphraseFile(folder / "pw", "pass\n");
  WriteFile(folder / "grows", RandomBytes(kStartBytes, 1));
  const std::string more = RandomBytes(kAppends * kAppendBytes, 2);

  const std::string prefix = folder.Path() + ".run";
  const pid_t tool = StartCli(
      {{"encrypt-file", "-q", "-c", "blowfish", "--passphrase-file", "pw", "-o", "sealed", "grows"},
       folder.Path(),
       "",
       std::nullopt},
      prefix);
  const pid_t writer = ::fork();
  if (writer == 0) {
    const int fd = ::open((folder / "grows").c_str(), O_WRONLY | O_APPEND);
    for (int i = 0; fd >= 0 && i < kAppends; ++i) {
      if (::write(fd, more.data() + i * kAppendBytes, kAppendBytes) < 0) ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  const CliResult result = FinishCli(tool, prefix);
  ASSERT_EQ(result.status, 0) << result.err;

  auto components = CreateCipherComponents();
  AlgorithmList algorithms(components);
  FileCommandOptions options;
  options.baseFolder = folder.Path();
  ASSERT_EQ(DecryptFileCommand("sealed", "back", "pass", algorithms, options).result,
            FileCommandResult::Decrypted);
  const std::string final = ReadFile(folder / "grows"), back = ReadFile(folder / "back");
  EXPECT_GE(back.size(), kStartBytes);
  ASSERT_LE(back.size(), final.size());
  EXPECT_TRUE(back.compare(0, back.size(), final, 0, back.size()) == 0);
}

}  // namespace
}  // namespace norvane::test
