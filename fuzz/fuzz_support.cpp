#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "crypto/cipher_list.h"
#include "crypto/cpu_features.h"
#include "crypto/sha1.h"
#include "platform/file.h"
#include "tests/support/reference_modes.h"

namespace norvane::fuzz {

namespace {

std::string MakeScratchFolder() {
  std::error_code error;
  const bool shm = std::filesystem::is_directory("/dev/shm", error);
  std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/norvane-fuzz-XXXXXX";
  FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
  static const std::string removeAtExit = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removeAtExit, ignored);
  });
  return pattern;
}

bool AllFF(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0xFF; });
}

}  // namespace

std::vector<std::unique_ptr<TNrv_blockcipher>>& Components() {
  static auto components = CreateCipherComponents();
  return components;
}

const std::string& ScratchFolder() {
  // The umask is learned once for the whole run, as the command-line tool does for a run of
  // files: read for every command, it cost each output a read of /proc/self/status.
  static const platform::UmaskForTheRun umask;
  static const std::string folder = MakeScratchFolder();
  return folder;
}

MemoryFile::MemoryFile() : fd_(::memfd_create("norvane-fuzz", MFD_CLOEXEC)) {
  FUZZ_CHECK(fd_ >= 0);
  name_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  ::close(fd_);
}

void MemoryFile::Fill(std::string_view bytes) {
  // Written over the last input's bytes and then cut to length: emptied first, the file gave
  // its pages back only to take them again, zeroed, for every input.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    FUZZ_CHECK(put > 0);
    done += static_cast<std::size_t>(put);
  }
  FUZZ_CHECK(::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0);
}

const std::string& ContainerCheckBlock(std::size_t cipher) {
  static const auto blocks = [] {
    std::vector<std::string> made;
    for (const auto& component : Components()) {
      made.push_back(test::ReferenceContainer(*component, std::string(kContainerPassphrase), ""));
    }
    return made;
  }();
  return blocks[cipher];
}

std::string OneCallBody(TNrv_blockcipher& cipher, const std::string& plain) {
  static const std::string keyBlock = [] {
    std::string block(32, '\xFF');
    TNrv_sha1 hash;
    hash.Init();
    hash.UpdateString(std::string(kContainerPassphrase));
    hash.Final(block.data());
    return block;
  }();
  cipher.Init(keyBlock.data(), cipher.MaxKeySize() >= 256 ? 256 : cipher.MaxKeySize());
  std::string body(plain.size(), '\0');
  cipher.EncryptCBC(plain.data(), body.data(), static_cast<std::int32_t>(plain.size()));
  cipher.Wipe();
  return body;
}

AlgorithmList SelectCipher(std::size_t cipher, bool portable) {
  AlgorithmList algorithms(Components());
  algorithms.Select(static_cast<int>(cipher));
  SetInstructionExtensionsAllowed(!portable);
  return algorithms;
}

FuzzedKey ConsumeKey(FuzzedDataProvider& provider, const TNrv_blockcipher& cipher) {
  const auto block = static_cast<std::size_t>(cipher.BlockSize() / 8);
  FuzzedKey made;
  made.bits = 8 * provider.ConsumeIntegralInRange<std::int32_t>(1, cipher.MaxKeySize() / 8);
  made.key = provider.ConsumeBytes<std::uint8_t>(static_cast<std::size_t>(made.bits / 8));
  made.key.resize(static_cast<std::size_t>(made.bits / 8));
  made.withIv = provider.ConsumeBool();
  made.iv = provider.ConsumeBytes<std::uint8_t>(block);
  made.iv.resize(block);
  return made;
}

std::vector<std::size_t> ConsumePieces(FuzzedDataProvider& provider, std::size_t total,
                                       std::size_t unit) {
  std::vector<std::size_t> pieces;
  std::size_t done = 0;
  while (done < total) {
    std::size_t piece = provider.ConsumeIntegralInRange<std::size_t>(0, total - done);
    piece = piece / unit * unit;
    if (piece == 0 || provider.remaining_bytes() == 0) piece = total - done;
    pieces.push_back(piece);
    done += piece;
  }
  return pieces;
}

bool IsWiped(const TNrv_blockcipher& cipher) {
  return !cipher.Initialized() && AllFF(cipher.KeyMaterialView()) && AllFF(cipher.IVView()) &&
         AllFF(cipher.RegisterView());
}

}  // namespace norvane::fuzz
