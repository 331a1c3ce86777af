#pragma once

#include <cstddef>

// Memory for secrets, from the operating system: whole pages of their own, kept out of core
// dumps and locked in memory where the system allows it. The caller wipes the bytes before it
// releases them; these calls only place and return the pages.
namespace norvane::platform {

// The granule every secret block is rounded up to.
std::size_t SecretPageBytes() noexcept;

// `bytes` is a multiple of SecretPageBytes(). Throws std::bad_alloc when no pages are left.
void* AllocateSecretPages(std::size_t bytes);

// Takes back what AllocateSecretPages gave, with the same size.
void ReleaseSecretPages(void* block, std::size_t bytes) noexcept;

// Asks the system to write no core dump or crash dump of this process, which could hold a
// passphrase. Both programs call it first.
void KeepProcessOutOfCoreDumps() noexcept;

}  // namespace norvane::platform
