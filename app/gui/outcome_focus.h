#pragma once

#include "app/commands/file_commands.h"

namespace norvane {

// The box that should receive the keyboard focus once an outcome's message is closed.
enum class FocusTarget { None, InFileBox, OutFileBox };

struct OutcomeFocus {
  FocusTarget box = FocusTarget::None;
  bool selectOutText = false;  // the whole out name selected after focusing it
};

// Where the window sends the user after a file job's outcome: to the box whose name the
// outcome refused.
constexpr OutcomeFocus FocusAfter(FileCommandResult result) noexcept {
  switch (result) {
    case FileCommandResult::EmptyInName:
      return {FocusTarget::InFileBox, false};
    case FileCommandResult::EmptyOutName:
      return {FocusTarget::OutFileBox, false};
    case FileCommandResult::EqualNames:
      return {FocusTarget::OutFileBox, true};
    default:
      return {};
  }
}

}  // namespace norvane
