#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

namespace norvane {

// Where the window's messages go. The window only ever talks to this interface, so tests put
// a recorder in its place and never wait on a modal box.
class MessagePresenter {
 public:
  virtual ~MessagePresenter() = default;
  // The application's error report: error icon, one "OK", the application title as caption.
  virtual void ShowError(const QString& text) = 0;
  // A file command's result: information icon, one "OK", caption "Information".
  virtual void ShowInformation(const QString& text) = 0;
  // A question with Yes and No, No the default so that a blind Enter or Space changes
  // nothing; the application title as caption. True for Yes.
  virtual bool AskYesNo(const QString& text) = 0;
};

// The real boxes: modal and centred on the screen.
class MessageBoxPresenter final : public MessagePresenter {
 public:
  void ShowError(const QString& text) override;
  void ShowInformation(const QString& text) override;
  bool AskYesNo(const QString& text) override;
};

// Runs a box modally in the middle of the screen that holds the active window; the button
// pressed. The keyboard focus goes back where it was once the box is closed (see
// focus_return.h).
int ShowCentredOnScreen(QMessageBox& box);

// The boxes MessageBoxPresenter shows, built but not yet shown.
std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text);
std::unique_ptr<QMessageBox> MakeInformationBox(const QString& text);
std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& text);

}  // namespace norvane
