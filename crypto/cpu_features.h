#pragma once

namespace norvane {

// Whether ciphers keyed and hashes started from now on may use the processor's instruction set
// extensions (AES and SHA instructions, 256-bit vectors) where it has them; on unless turned off.
// Every path gives the same bytes: tests turn the extensions off to run the portable code on the
// same data.
void SetInstructionExtensionsAllowed(bool allowed) noexcept;

namespace cpu {

// AES-NI with SSE4.1, present and allowed.
bool AesNiUsable() noexcept;

// AVX2, present and allowed.
bool Avx2Usable() noexcept;

// The SHA extensions with SSSE3 and SSE4.1, present and allowed.
bool ShaNiUsable() noexcept;

}  // namespace cpu
}  // namespace norvane
