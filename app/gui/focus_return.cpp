#include "app/gui/focus_return.h"

#include <QApplication>
#include <QDialog>

namespace norvane {

namespace {

QWidget* CurrentFocus() {
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  QWidget* active = QApplication::activeWindow();
  if (active == nullptr) return nullptr;
  return active->focusWidget() != nullptr ? active->focusWidget() : active;
}

}  // namespace

FocusReturn::FocusReturn() : control_(CurrentFocus()) {}

FocusReturn::~FocusReturn() {
  GiveTo(control_);
}

void FocusReturn::GiveTo(QWidget* control) {
  if (control == nullptr || !control->isVisible()) return;
  QWidget* window = control->window();
  window->activateWindow();
  // A window that is not yet active keeps this as its focused control and hands it the
  // keyboard once it is.
  control->setFocus(Qt::ActiveWindowFocusReason);
}

void ReturnFocusWhenFinished(QDialog* dialog, QWidget* owner) {
  QObject::connect(dialog, &QDialog::finished, owner, [owner] {
    QWidget* window = owner->window();
    FocusReturn::GiveTo(window->focusWidget() != nullptr ? window->focusWidget() : window);
  });
}

}  // namespace norvane
