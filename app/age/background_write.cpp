#include "app/age/background_write.h"

namespace norvane::age {

void BackgroundWrite::Start(const std::uint8_t* data, std::size_t size) {
  Wait();
  pending_ = WorkPool::Shared().Start([this, data, size] { sink_.Write(data, size); });
}

void BackgroundWrite::Wait() {
  pending_.Wait();
}

}  // namespace norvane::age
