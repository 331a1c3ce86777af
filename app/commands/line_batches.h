#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "app/commands/text_commands.h"

namespace norvane {

// Lines go out in batches of about this many bytes: few system calls, little memory.
inline constexpr std::size_t kWriteBatchBytes = 64 * 1024;

// Hands the lines, each followed by lineBreak, to write in pieces of some kWriteBatchBytes.
void WriteLinesInPieces(const TextLines& lines, std::string_view lineBreak,
                        const std::function<void(std::string_view piece)>& write);

}  // namespace norvane
