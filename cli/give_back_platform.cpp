#include "cli/give_back.h"
#include "platform/give_back.h"

// The Windows build's GiveBack: the stream calls it needs live in platform/.
namespace norvane::cli {

void GiveBack(int fd, std::string_view bytes) {
  platform::GiveBack(platform::FileView(fd), bytes);
}

}  // namespace norvane::cli
