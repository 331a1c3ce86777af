#pragma once

#include "crypto/blockcipher.h"

namespace norvane {

// Wipes a keyed cipher however the scope that keyed it ends.
class WipeOnExit {
 public:
  explicit WipeOnExit(TNrv_blockcipher& cipher) noexcept : cipher_(cipher) {}
  ~WipeOnExit() { cipher_.Wipe(); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  TNrv_blockcipher& cipher_;
};

}  // namespace norvane
