#include "app/gui/message_presenter.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

#include "app/gui/app_identity.h"
#include "app/gui/focus_return.h"

namespace norvane {

namespace {

QString IconName(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical:
      return QCoreApplication::translate("norvane::MessagePresenter", "Error");
    case QMessageBox::Question:
      return QCoreApplication::translate("norvane::MessagePresenter", "Question");
    default:
      return QCoreApplication::translate("norvane::MessagePresenter", "Information");
  }
}

// Without a parent the box is modal for the whole application, as a message about the
// application should be.
std::unique_ptr<QMessageBox> MakeBox(QMessageBox::Icon icon, const QString& caption,
                                     const QString& text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton byDefault = QMessageBox::Ok) {
  auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons);
  box->setWindowModality(Qt::ApplicationModal);
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(byDefault);
  box->setEscapeButton(byDefault);
  // The icon is a picture of its own; a screen reader says what kind of message this is.
  if (auto* picture = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
    picture->setAccessibleName(IconName(icon));
  }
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

std::unique_ptr<QMessageBox> MakeQuestionBox(const QString& text) {
  return MakeBox(QMessageBox::Question, QString::fromUtf8(kApplicationTitle), text,
                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

int ShowCentredOnScreen(QMessageBox& box) {
  const FocusReturn focusReturn;
  const QWidget* active = QApplication::activeWindow();
  const QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    box.adjustSize();
    box.move(screen->availableGeometry().center() - box.rect().center());
  }
  return box.exec();
}

void MessageBoxPresenter::ShowError(const QString& text) {
  ShowCentredOnScreen(*MakeErrorBox(text));
}

void MessageBoxPresenter::ShowInformation(const QString& text) {
  ShowCentredOnScreen(*MakeInformationBox(text));
}

bool MessageBoxPresenter::AskYesNo(const QString& text) {
  return ShowCentredOnScreen(*MakeQuestionBox(text)) == QMessageBox::Yes;
}

}  // namespace norvane
