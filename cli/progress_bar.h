#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace norvane::cli {

// "  42%   123.4 MB/s   0:05 left" when the total is known, "1234.5 MB   123.4 MB/s"
// otherwise. Megabytes are 10^6 bytes.
std::string FormatProgress(std::uint64_t done, std::uint64_t total, double elapsedSeconds);

// A one-line progress display on standard error for commands that take longer than a moment.
// It draws nothing during the first half second and then redraws a few times a second.
class ProgressBar {
 public:
  explicit ProgressBar(bool enabled);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Whether anything is ever drawn: callers skip their progress work when it is not.
  bool Enabled() const noexcept { return enabled_; }

  void Update(std::uint64_t done, std::uint64_t total);
  // Clears the line if anything was drawn.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

}  // namespace norvane::cli
