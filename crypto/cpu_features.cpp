#include "crypto/cpu_features.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

namespace norvane {
namespace {

std::atomic<bool> extensionsAllowed{true};

struct Present {
  bool aesNi = false;
  bool avx2 = false;
  bool shaNi = false;
};

const Present& Detected() noexcept {
  static const Present present = [] {
    Present p;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    p.aesNi = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    p.avx2 = __builtin_cpu_supports("avx2");
    // Not every compiler knows the SHA extensions by name, so their bit is read directly:
    // leaf 7, EBX bit 29.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const bool sha = __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & (1u << 29)) != 0;
    p.shaNi = sha && __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1");
#endif
    return p;
  }();
  return present;
}

bool Allowed() noexcept {
  return extensionsAllowed.load(std::memory_order_relaxed);
}

}  // namespace

void SetInstructionExtensionsAllowed(bool allowed) noexcept {
  extensionsAllowed.store(allowed, std::memory_order_relaxed);
}

namespace cpu {

bool AesNiUsable() noexcept {
  return Allowed() && Detected().aesNi;
}

bool Avx2Usable() noexcept {
  return Allowed() && Detected().avx2;
}

bool ShaNiUsable() noexcept {
  return Allowed() && Detected().shaNi;
}

}  // namespace cpu
}  // namespace norvane
