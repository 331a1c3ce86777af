#include "app/commands/write_behind.h"

namespace norvane {

void WriteBehind::Start(const std::uint8_t* data, std::size_t size) {
  Wait();
  pending_ = WorkPool::Shared().Start([this, data, size] { write_(data, size); });
}

void WriteBehind::Wait() {
  pending_.Wait();
}

}  // namespace norvane
