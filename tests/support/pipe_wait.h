#pragma once

#include <chrono>

namespace norvane::test {

// Waits until the pipe behind fd holds no unread byte, that is until the program at its
// other end has read everything written so far, looking every millisecond and for at most
// longest. Whether it emptied; a pipe that cannot be asked fails the test and counts as not
// emptied.
bool WaitUntilPipeIsRead(int fd, std::chrono::milliseconds longest = std::chrono::seconds(20));

}  // namespace norvane::test
