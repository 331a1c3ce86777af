#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

#include "app/commands/file_commands.h"

namespace norvane {

// Runs a file command on a thread of the pool so that the window keeps drawing itself. Until the
// command ends the window takes no input; a command that lasts longer than the show delay
// gets a modal progress dialog with the percentage and a Cancel button, which makes the
// progress callback ask the command to stop.
class CommandRunner {
 public:
  using Command = std::function<FileCommandOutcome(const ProgressCallback& progress)>;

  static constexpr std::chrono::milliseconds kDefaultShowDelay{500};

  explicit CommandRunner(QWidget* owner) : owner_(owner) {}

  // The command's outcome; whatever it raised is raised again here, on the calling thread.
  FileCommandOutcome Run(const Command& command, const QString& label);

  bool Busy() const { return busy_; }
  void SetShowDelay(std::chrono::milliseconds delay) { showDelay_ = delay; }

 private:
  QWidget* owner_;
  std::chrono::milliseconds showDelay_ = kDefaultShowDelay;
  bool busy_ = false;
};

}  // namespace norvane
