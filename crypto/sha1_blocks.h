#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane::sha1 {

// The SHA-1 compression function over count whole 64-byte blocks, chaining state (the five
// words H0..H4) from one block to the next. Every form gives the same state for the same
// blocks; the caller picks one with Blocks().
using BlocksFunction = void (*)(std::uint32_t* state, const std::uint8_t* blocks,
                                std::size_t count) noexcept;

// Plain C++, for any processor.
void PortableBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) noexcept;

// The x86 SHA instructions; callable only where cpu::ShaNiUsable() says so.
void ShaNiBlocks(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count) noexcept;

// The fastest form this processor may run now (see SetInstructionExtensionsAllowed).
BlocksFunction Blocks() noexcept;

}  // namespace norvane::sha1
