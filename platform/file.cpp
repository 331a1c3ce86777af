// The parts of file.h that are the same on every system.
#include <atomic>

#include "platform/errors.h"
#include "platform/file.h"

namespace norvane::platform {

namespace {

std::atomic<InterruptedQuery> interruptedQuery = nullptr;

}  // namespace

void SetInterruptedQuery(InterruptedQuery query) noexcept {
  interruptedQuery = query;
}

void ThrowIfInterrupted() {
  const InterruptedQuery query = interruptedQuery;
  if (query != nullptr && query()) throw OperationCancelled();
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    native_ = other.Release();
  }
  return *this;
}

NativeHandle File::Release() noexcept {
  const NativeHandle native = native_;
  native_ = kClosed;
  return native;
}

}  // namespace norvane::platform
