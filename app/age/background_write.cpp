#include "app/age/background_write.h"

namespace norvane::age {

BackgroundWrite::~BackgroundWrite() {
  if (pending_.valid()) pending_.wait();
}

void BackgroundWrite::Start(const std::uint8_t* data, std::size_t size) {
  Wait();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A build without threads (the browser edition) has no second thread to write on.
  sink_.Write(data, size);
#else
  pending_ = std::async(std::launch::async, [this, data, size] { sink_.Write(data, size); });
#endif
}

void BackgroundWrite::Wait() {
  if (pending_.valid()) pending_.get();
}

}  // namespace norvane::age
