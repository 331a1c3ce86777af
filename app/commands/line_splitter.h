#pragma once

#include <string_view>

#include "app/commands/text_commands.h"

namespace norvane {

// Cuts text into lines. CR LF, a lone CR and a lone LF each end one line (LF CR is two
// breaks); an empty piece after the last break is not a line, so "" gives no lines and "\n"
// one empty line.
TextLines SplitLines(std::string_view text);

}  // namespace norvane
