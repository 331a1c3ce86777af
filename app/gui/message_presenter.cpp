#include "app/gui/message_presenter.h"

#include <QApplication>
#include <QScreen>

#include "app/gui/app_identity.h"

namespace norvane {

namespace {

// Without a parent the box is modal for the whole application, as a message about the
// application should be.
std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& caption,
                                     const QString& text) {
  auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok);
  box->setWindowModality(Qt::ApplicationModal);
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(QMessageBox::Ok);
  return box;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& text) {
  return MakeBox(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text);
}

std::unique_ptr<QMessageBox> MakeInformationBox(const QString& text) {
  return MakeBox(QMessageBox::Information,
                 QCoreApplication::translate("norvane::MessagePresenter", "Information"), text);
}

void ShowCentredOnScreen(QMessageBox& box) {
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    box.adjustSize();
    box.move(screen->availableGeometry().center() - box.rect().center());
  }
  box.exec();
}

void MessageBoxPresenter::ShowError(const QString& text) {
  ShowCentredOnScreen(*MakeErrorBox(text));
}

void MessageBoxPresenter::ShowInformation(const QString& text) {
  ShowCentredOnScreen(*MakeInformationBox(text));
}

}  // namespace norvane
