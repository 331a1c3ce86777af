#pragma once

#include <cstddef>

namespace norvane::platform {

// Fills `size` bytes from the system's cryptographic random source, blocking until it is
// seeded. Throws std::system_error naming the source when the system refuses.
void FillRandomBytes(void* bytes, std::size_t size);

}  // namespace norvane::platform
