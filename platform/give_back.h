#pragma once

#include <functional>
#include <string_view>

#include "platform/file.h"

namespace norvane::platform {

// Starts a job on a thread beside the caller's and returns without waiting for it. platform/
// makes no threads of its own: whoever gives bytes back says where the work runs.
using RunBeside = std::function<void(std::function<void()> job)>;

// Puts bytes just read from file back in front of what it has still to deliver, so that the
// next reader sees the input whole. A file moves its offset back. A pipe cannot: where the
// system can swap the descriptor for a new pipe, the file becomes one fed with the bytes and
// then the rest, by a relay that runBeside starts; elsewhere only a file can take bytes back.
// Raises InOutError when that cannot be set up.
//
// A relay ends when its input ends, when nobody is left to read it, or when
// EndGiveBackRelays is called; until then the thread it runs on stays busy.
void GiveBack(FileView file, std::string_view bytes, const RunBeside& runBeside);

// Asks every relay under way to end now, and later ones as soon as they start: for a process
// about to end, whose threads must be free to be joined. What a relay has not yet passed on is
// dropped, as it would be with the process.
void EndGiveBackRelays() noexcept;

}  // namespace norvane::platform
