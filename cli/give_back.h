#pragma once

#include <string_view>

namespace norvane::cli {

// Puts bytes just read from fd back in front of what fd has still to deliver, so that the
// next reader sees the input whole (platform::GiveBack). A pipe's relay runs on the process's
// pool and is ended before the pool's threads are joined at exit, so that a pipe nobody
// closes cannot keep the program from ending. Raises InOutError when that cannot be set up.
void GiveBack(int fd, std::string_view bytes);

}  // namespace norvane::cli
