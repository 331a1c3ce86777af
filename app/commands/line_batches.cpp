#include "app/commands/line_batches.h"

#include <string>

namespace norvane {

void WriteLinesInPieces(const TextLines& lines, std::string_view lineBreak,
                        const std::function<void(std::string_view piece)>& write) {
  std::string pending;
  for (const auto& line : lines) {
    pending += line;
    pending += lineBreak;
    if (pending.size() >= kWriteBatchBytes) {
      write(pending);
      pending.clear();
    }
  }
  if (!pending.empty()) write(pending);
}

}  // namespace norvane
