#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

namespace norvane {

// Gives the keyboard focus back to the control that had it before a dialog, a message box or
// the About window took it. A window manager activates some window when one closes, not
// always the right one; without a window manager nobody does, no window has the keyboard and
// every key, shortcuts included, goes nowhere. So the window is activated and the control
// focused by the program itself, on every close.
class FocusReturn {
 public:
  // Remembers the control that has the focus now, or the active window's last one.
  FocusReturn();
  // Gives the focus back, if that control is still there to take it.
  ~FocusReturn();
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

  // Gives the focus to control, activating its window first.
  static void GiveTo(QWidget* control);

 private:
  QPointer<QWidget> control_;
};

// For a dialog that is shown and closed without a modal loop: once it finishes, the focus
// goes back to the owner window's focused control, the one the user had there last.
void ReturnFocusWhenFinished(QDialog* dialog, QWidget* owner);

}  // namespace norvane
