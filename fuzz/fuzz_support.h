#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/algorithm_list.h"
#include "crypto/blockcipher.h"

namespace norvane::fuzz {

// A property that does not hold is a finding: say which and stop, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

// The six components, made once for the whole run: the commands must leave them wiped, so
// any state one input leaves behind shows up in the next.
std::vector<std::unique_ptr<TNrv_blockcipher>>& Components();

// A folder of this process on a memory file system (/dev/shm where there is one), removed
// when the process ends; the file targets write their inputs there (with the WriteFile and
// ReadFile of tests/support/temp_folder.h). Its first use also learns the umask for the
// rest of the run (platform::UmaskForTheRun), as the command-line tool does for its files.
const std::string& ScratchFolder();

bool IsWiped(const TNrv_blockcipher& cipher);

// A file that lives only in memory (memfd_create), refilled for every input and opened by
// name like any file: the name is its /proc/self/fd entry, which opens the same memory.
class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void Fill(std::string_view bytes);
  const std::string& Name() const noexcept { return name_; }
  int Fd() const noexcept { return fd_; }

 private:
  int fd_;
  std::string name_;
};

// The passphrase of the container targets, and the check block it gives under each of
// Components(), from the container of an empty file as its definition makes it.
inline constexpr std::string_view kContainerPassphrase = "fuzz";
const std::string& ContainerCheckBlock(std::size_t cipher);

// The body as the component encrypts it in one CBC call, keyed as the container is under
// kContainerPassphrase: the key block is SHA-1 of the passphrase and twelve 0xFF bytes, the
// IV the component's default. modes_fuzz holds one-call CBC against its single-block
// definition, so this is the definition, at a fraction of the cost on bodies of many chunks.
// The cipher is wiped afterwards.
std::string OneCallBody(TNrv_blockcipher& cipher, const std::string& plain);

// The algorithm list over Components() with one of them selected, the processor extensions
// allowed or, for the portable code, not.
AlgorithmList SelectCipher(std::size_t cipher, bool portable);

// Key bytes of a length the input picks (whole bytes up to MaxKeySize), and an IV or none.
struct FuzzedKey {
  std::vector<std::uint8_t> key;
  std::int32_t bits = 0;
  bool withIv = false;
  std::vector<std::uint8_t> iv;  // one block

  void Init(TNrv_blockcipher& cipher) const {
    cipher.Init(key.data(), bits, withIv ? iv.data() : nullptr);
  }
};

FuzzedKey ConsumeKey(FuzzedDataProvider& provider, const TNrv_blockcipher& cipher);

// Lengths the input picks that add up to total; all but the last are multiples of unit. The
// last takes whatever is left once the input runs out.
std::vector<std::size_t> ConsumePieces(FuzzedDataProvider& provider, std::size_t total,
                                       std::size_t unit);

}  // namespace norvane::fuzz
