#pragma once

#include <cstddef>
#include <string>

#include "tests/support/child_process.h"

namespace norvane::test {

// The descriptor of this process that has path open, or -1. Lets a test reach a file a
// command holds open and break it at an exact moment.
int DescriptorOf(const std::string& path);

// Makes the descriptor fd stand for what path opens instead (with flags), keeping its number:
// the owner's next read or write then meets the new file.
void ReplaceDescriptor(int fd, const std::string& path, int flags);

// Whether back, decrypted from a container cut somewhere in its body, begins with the whole
// blocks of plain. A final piece shorter than a block cannot match: in the whole container
// those bytes were part of a whole block, which chains differently from a final piece.
bool StartsWithWholeBlocksOf(const std::string& back, const std::string& plain,
                             std::size_t blockBytes);

}  // namespace norvane::test
