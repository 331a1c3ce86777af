#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/age/age_commands.h"
#include "app/commands/algorithm_list.h"
#include "app/commands/container_cipher.h"

namespace norvane::age {

// Which cipher opens the containers to migrate: the list's selected one, or, with
// checkBlocks, whichever cipher of the list each container's check block names.
struct ContainerCipherChoice {
  const AlgorithmList& algorithms;
  const ContainerCheckBlocks* checkBlocks = nullptr;
};

// Sees each piece of plaintext on its way from the container into the age file, after its
// digest was taken, and may change it: how a test shows that the reading back catches a
// byte that went wrong on the way.
using PlaintextSeam = std::function<void(std::uint8_t* data, std::size_t size)>;

// Turns the container inName into the age file outName. The container is decrypted with
// oldPassphrase (its 8-bit bytes, see charset.h) straight into the new file, sealed under
// newPassphrase (UTF-8, any length). Before the new file gets its name it is read back from
// its unnamed temporary form and the digest of its plaintext compared with the one taken of
// the container's: a mismatch raises AgeError and leaves nothing under outName. The
// container itself is only read; it is locked for the run (FileInUse when another rekey or
// migrate holds it), and one that changed by the time the new file is durable raises
// FileChangedMeanwhile, just before the new file would be named.
//
// Encrypted when the age file is in place; IncorrectPassphrase when the check block does not
// match (no cipher of the list, with checkBlocks); the name checks and open failures of
// EncryptAgeFileCommand; a container shorter than its check block raises "Read beyond end of
// file". options.progress sees the container's bytes, then as many again for the reading
// back (total: twice the container's size).
FileCommandOutcome MigrateContainerCommand(std::string_view inName, std::string_view outName,
                                           std::string_view oldPassphrase,
                                           std::string_view newPassphrase,
                                           const ContainerCipherChoice& cipher,
                                           const AgeCommandOptions& options = {},
                                           const PlaintextSeam& seam = {});

}  // namespace norvane::age
