#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/gui/form1.h"
#include "app/gui/main_frm.h"
#include "app/gui/message_presenter.h"

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace norvane::test {

// Keeps every message instead of showing it, and answers each question with the next of
// answers, or No, the boxes' default, once they are used up.
class RecordingPresenter : public MessagePresenter {
 public:
  void ShowError(const QString& text) override { errors.push_back(text); }
  void ShowInformation(const QString& text) override { information.push_back(text); }
  bool AskYesNo(const QString& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::vector<QString> errors;
  std::vector<QString> information;
  std::vector<QString> questions;
  std::deque<bool> answers;
};

// The window as the program starts it: the main window, then the hidden About window.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <class Widget>
  Widget* Find(const char* name) {
    auto* widget = window_->findChild<Widget*>(QString::fromUtf8(name));
    if (widget == nullptr) ADD_FAILURE() << "no control named " << name;
    return widget;
  }

  void Click(const char* buttonName);
  QString Text(const char* boxName);
  void SetText(const char* boxName, const QString& text);
  void ShowFilePage() { Click("abcShapeButton5"); }
  // Makes the main window the active one again, as after a dialog or the About window,
  // and waits until the widgets know it.
  bool Activate();

  RecordingPresenter presenter_;
  std::unique_ptr<TMainFrm> window_;
  std::unique_ptr<TForm1> form1_;
};

// A folder of the test's own, as the form the file list uses: ending with a separator.
class ScratchFolder {
 public:
  ScratchFolder();
  QString Path() const;  // with the trailing separator
  QString File(const QString& name) const { return Path() + name; }
  void Write(const QString& name, const QByteArray& bytes) const;
  QByteArray Read(const QString& name) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace norvane::test
