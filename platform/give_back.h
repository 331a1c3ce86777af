#pragma once

#include <string_view>

#include "platform/file.h"

namespace norvane::platform {

// Puts bytes just read from file back in front of what it has still to deliver, so that the
// next reader sees the input whole. A file moves its offset back; a pipe cannot, so the
// stream becomes a pipe fed with the bytes and then the rest, by a thread of its own. Raises
// InOutError when that cannot be set up.
void GiveBack(FileView file, std::string_view bytes);

}  // namespace norvane::platform
