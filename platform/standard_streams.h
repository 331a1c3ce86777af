#pragma once

#include <string_view>

// The three streams every program starts with, by the numbers the C runtime gives them on
// every system Norvane runs on, for the calls that take a descriptor.
namespace norvane::platform {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Whether descriptor is open on a terminal (a console window counts as one).
bool IsTerminal(int descriptor) noexcept;

// One write of text: what the system does not take, and any failure, is dropped. For messages
// on standard error and progress lines, where a failing terminal is not worth a second message.
void WriteUnchecked(int descriptor, std::string_view text) noexcept;

}  // namespace norvane::platform
