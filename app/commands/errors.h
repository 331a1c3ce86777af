#pragma once

#include "platform/errors.h"

namespace norvane {

// An index into a list that has no such item: "List index out of bounds (<index>)".
class ListIndexError : public Exception {
 public:
  explicit ListIndexError(int index)
      : Exception(ErrorCode::ListIndexOutOfBounds, {std::to_string(index)}), index_(index) {}
  int Index() const noexcept { return index_; }

 private:
  int index_;
};

}  // namespace norvane
