#include "cli/progress_bar.h"

#include <cstdio>

#include "platform/standard_streams.h"

namespace norvane::cli {

namespace {

constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

void WriteToStderr(const std::string& text) {
  // Progress is decoration: a failed write to the terminal is not worth a message.
  platform::WriteUnchecked(platform::kStandardError, text);
}

}  // namespace

std::string FormatProgress(std::uint64_t done, std::uint64_t total, double elapsedSeconds) {
  const double rate = elapsedSeconds > 0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
  char line[96];
  if (total == 0) {
    std::snprintf(line, sizeof line, "%.1f MB   %.1f MB/s", static_cast<double>(done) / 1e6,
                  rate / 1e6);
    return line;
  }
  const std::uint64_t percent = done >= total ? 100 : done * 100 / total;
  if (rate <= 0 || done >= total) {
    std::snprintf(line, sizeof line, "%3u%%   %.1f MB/s", static_cast<unsigned>(percent),
                  rate / 1e6);
    return line;
  }
  const auto left = static_cast<std::uint64_t>(static_cast<double>(total - done) / rate + 0.5);
  std::snprintf(line, sizeof line, "%3u%%   %.1f MB/s   %llu:%02u left",
                static_cast<unsigned>(percent), rate / 1e6,
                static_cast<unsigned long long>(left / 60), static_cast<unsigned>(left % 60));
  return line;
}

ProgressBar::ProgressBar(bool enabled)
    : enabled_(enabled), start_(Clock::now()), lastDraw_(start_) {}

ProgressBar::~ProgressBar() {
  Finish();
}

void ProgressBar::Update(std::uint64_t done, std::uint64_t total) {
  if (!enabled_) return;
  const auto now = Clock::now();
  if (now - start_ < kQuietStart || (drawn_ && now - lastDraw_ < kRedrawInterval)) return;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  std::string line(1, '\r');
  line += FormatProgress(done, total, elapsed);
  line += "\033[K";
  WriteToStderr(line);
  drawn_ = true;
  lastDraw_ = now;
}

void ProgressBar::Finish() {
  if (drawn_) WriteToStderr("\r\033[K");
  drawn_ = false;
}

}  // namespace norvane::cli
