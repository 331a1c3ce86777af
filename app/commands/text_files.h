#pragma once

#include <cstdint>
#include <string>

#include "app/commands/text_commands.h"
#include "platform/file.h"

namespace norvane {

// The most text a text box takes in: 256 MiB of bytes.
inline constexpr std::uint64_t kTextCapacityBytes = std::uint64_t{256} << 20;

// Reads the whole file as bytes and cuts it into lines (see SplitLines). "Cannot open file
// <name>" when it cannot be opened (a folder included), "Text exceeds memo capacity" when it
// holds more than kTextCapacityBytes; a failing read raises InOutError.
TextLines LoadTextFile(const std::string& fileName);

// The same from an open descriptor (standard input, for instance), read to its end.
TextLines ReadTextLines(platform::FileView fd);

// Writes every line followed by CR LF. "Cannot create file <name>" when the file cannot be
// created; a failing write raises InOutError. An existing file is replaced only once the new
// content is complete and on disk, and keeps its permission bits.
void SaveTextFile(const std::string& fileName, const TextLines& lines);

}  // namespace norvane
