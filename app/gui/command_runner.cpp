#include "app/gui/command_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>

#include "app/commands/work_pool.h"
#include "app/gui/app_identity.h"
#include "app/gui/focus_return.h"

namespace norvane {

namespace {

constexpr int kRefreshMilliseconds = 50;

// What the worker thread and the user-interface thread share while a command runs.
struct Progress {
  std::atomic<int> percent{0};
  std::atomic<bool> cancelRequested{false};
  std::atomic<bool> finished{false};
};

int PercentOf(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 0;
  return static_cast<int>(
      std::min(100.0, 100.0 * static_cast<double>(done) / static_cast<double>(total)));
}

class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

FileCommandOutcome CommandRunner::Run(const Command& command, const QString& label) {
  BusyFlag busy(busy_);
  Progress progress;
  QEventLoop loop;
  // Lives on this thread; events posted to it vanish with it, so none outlives the loop.
  QObject waker;
  std::optional<FileCommandOutcome> outcome;
  std::exception_ptr failure;

  const ProgressCallback report = [&progress](std::uint64_t done, std::uint64_t total) {
    progress.percent = PercentOf(done, total);
    return !progress.cancelRequested;
  };
  WorkPool::Job worker = WorkPool::Shared().Start([&] {
    try {
      outcome = command(report);
    } catch (...) {
      failure = std::current_exception();
    }
    progress.finished = true;
    QMetaObject::invokeMethod(
        &waker, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });

  // Input that arrives before the dialog shows waits until the command is over, as if the
  // command had run on this thread.
  QTimer::singleShot(showDelay_, &waker, [&loop] { loop.quit(); });
  if (!progress.finished) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (!progress.finished) {
    const FocusReturn focusReturn;
    QProgressDialog dialog(label, QCoreApplication::translate("norvane::CommandRunner", "Cancel"),
                           0, 100, owner_);
    dialog.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    // The dialog hides itself on Cancel; until the command has stopped, input waits again.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&progress, &loop] {
      progress.cancelRequested = true;
      loop.quit();
    });
    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &dialog, [&progress, &dialog] {
      if (dialog.wasCanceled()) progress.cancelRequested = true;
      if (!progress.cancelRequested) dialog.setValue(progress.percent);
    });
    refresh.start(kRefreshMilliseconds);
    dialog.show();
    while (!progress.finished) {
      loop.exec(progress.cancelRequested ? QEventLoop::ExcludeUserInputEvents
                                         : QEventLoop::AllEvents);
    }
  }

  worker.Wait();
  if (failure) std::rethrow_exception(failure);
  return *outcome;
}

}  // namespace norvane
