// The keyboard after a dialog: whatever closes, the control that had the focus has it again
// and the window's keys work. Run on Qt's offscreen platform and, as
// gui_start_on_a_bare_x_server, on an X server without a window manager, where nobody but the
// program hands a window the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "app/gui/form1.h"
#include "app/gui/main_frm.h"
#include "app/gui/message_presenter.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

// Presses Escape in the next dialog that shows, as soon as it has the keyboard, or closes it
// after a while if it never gets it.
class DialogCloser {
 public:
  DialogCloser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  bool HadKeyboard() const { return hadKeyboard_; }
  bool Closed() const { return closed_; }

 private:
  void Look() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(window);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      if (QApplication::activeWindow() != dialog && ++waits_ < 200) return;
      hadKeyboard_ = QApplication::activeWindow() == dialog;
      QWidget* typing = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
      if (hadKeyboard_) {
        QTest::keyClick(typing, Qt::Key_Escape);
      } else {
        dialog->close();
      }
      closed_ = true;
      timer_.stop();
      return;
    }
  }

  QTimer timer_;
  int waits_ = 0;
  bool hadKeyboard_ = false;
  bool closed_ = false;
};

class FocusComesBack : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.SetAboutWindow(&about_);
    window_.show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window_; }));
  }

  QWidget* Control(const char* name) { return window_.findChild<QWidget*>(name); }

  MessageBoxPresenter presenter_;
  TMainFrm window_{presenter_};
  TForm1 about_{&window_};
};

TEST_F(FocusComesBack, ToTheControlThatHadItAfterEveryDialogAndMessageBox) {
  struct Case {
    const char* what;
    const char* focused;
    std::function<void()> open;  // returns once the dialog is closed, or right after showing
  };
  const auto click = [this](const char* name) {
    return [this, name] { QTest::mouseClick(Control(name), Qt::LeftButton); };
  };
  const std::vector<Case> cases = {
      {"information box", "PasswordBox", [this] { presenter_.ShowInformation("x"); }},
      {"error box", "StringsM2", [this] { presenter_.ShowError("x"); }},
      {"question box", "AlgorithmBox", [this] { presenter_.AskYesNo("x"); }},
      {"open dialog", "StringsM1", click("FlatSpeedButton3")},
      {"save dialog", "StringsM2", click("FlatSpeedButton4")},
      {"About window", "PasswordBox", click("abcShapeButton3")},
      {"generated passphrase", "StringsM1",
       [this] { Q_EMIT window_.findChild<QShortcut*>("GeneratePassphraseKey")->activated(); }},
      {"progress dialog", "PasswordBox",
       [this] {
         window_.Runner().SetShowDelay(std::chrono::milliseconds(0));
         // Runs until Escape cancels it.
         window_.Runner().Run(
             [](const ProgressCallback& progress) {
               while (progress(0, 1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
               return FileCommandOutcome{};
             },
             "Working");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* focused = Control(c.focused);
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focused);
    const DialogCloser closer;
    c.open();
    ASSERT_TRUE(QTest::qWaitFor([&closer] { return closer.Closed(); }, 5000));
    EXPECT_TRUE(closer.HadKeyboard());
    ASSERT_TRUE(QTest::qWaitFor([&] {
      return QApplication::activeWindow() == &window_ && QApplication::focusWidget() == focused;
    }));
    // The window's own keys work again: Ctrl+2 shows the file page, Ctrl+1 the text page.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_2));
    EXPECT_TRUE(Control("FlatPanel3")->isVisible());
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_1));
    EXPECT_TRUE(Control("FlatPanel2")->isVisible());
  }
}

}  // namespace
}  // namespace norvane::test
