#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/commands/algorithm_list.h"
#include "app/commands/container_stream.h"
#include "platform/file.h"

namespace norvane {

// A container records no cipher, but its check block depends on nothing but the passphrase
// and the cipher. Made once for a passphrase, the check blocks of every listed cipher tell the
// cipher of any number of containers by comparison alone: one key schedule per cipher for the
// whole run, none per file.
class ContainerCheckBlocks {
 public:
  // Keys each cipher of the list once; each is wiped again before this returns, however it
  // ends.
  ContainerCheckBlocks(std::string_view passphrase, const AlgorithmList& algorithms);

  // The index in the list of the first cipher whose check block equals stored (32 bytes),
  // or nothing: a wrong passphrase, or a file that is no container.
  std::optional<std::size_t> Match(const std::uint8_t* stored) const noexcept;

 private:
  std::vector<std::array<std::uint8_t, kKeyBlockBytes>> blocks_;
};

// The index of the cipher whose check block begins the container on inFd, or nothing (a
// wrong passphrase). Reads the 32-byte check block and nothing more; a shorter input raises
// "Read beyond end of file". progress is asked whether to go on while a read waits.
std::optional<std::size_t> IdentifyContainer(platform::FileView inFd,
                                             const ContainerCheckBlocks& candidates,
                                             const ProgressCallback& progress = {});
std::optional<std::size_t> IdentifyContainer(ByteSource& in,
                                             const ContainerCheckBlocks& candidates);

// DecryptStream with whichever cipher of algorithms made the container: candidates holds
// their check blocks for this passphrase. The index of the cipher used, or nothing, with
// nothing written, when none matches.
std::optional<std::size_t> DecryptStreamOfAnyCipher(ByteSource& in, const ByteSink& sink,
                                                    std::string_view passphrase,
                                                    const ContainerCheckBlocks& candidates,
                                                    const AlgorithmList& algorithms,
                                                    const ProgressCallback& progress = {});
std::optional<std::size_t> DecryptStreamOfAnyCipher(platform::FileView inFd, const ByteSink& sink,
                                                    std::string_view passphrase,
                                                    const ContainerCheckBlocks& candidates,
                                                    const AlgorithmList& algorithms,
                                                    const ProgressCallback& progress = {});

}  // namespace norvane
