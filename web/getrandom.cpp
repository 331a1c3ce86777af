// The C library of this emscripten declares getrandom but does not have it; getentropy
// draws from the same source (crypto.getRandomValues), at most 256 bytes a call.
// size_t first: this emscripten's sys/random.h uses it without declaring it.
#include <cstddef>

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>

extern "C" ssize_t getrandom(void* buffer, size_t size, unsigned /*flags*/) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (std::size_t done = 0; done < size; done += 256) {
    if (getentropy(bytes + done, std::min<std::size_t>(256, size - done)) != 0) return -1;
  }
  return static_cast<ssize_t>(size);
}
