#pragma once

#include <string_view>

namespace norvane::cli {

// Puts bytes just read from fd back in front of what fd has still to deliver, so that the
// next reader sees the input whole. A file moves its offset back; a pipe cannot, so fd
// becomes a pipe fed with the bytes and then the rest, by a thread of its own. Raises
// InOutError when that cannot be set up.
void GiveBack(int fd, std::string_view bytes);

}  // namespace norvane::cli
