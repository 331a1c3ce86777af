#include "app/gui/text_boxes.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <memory>
#include <utility>

#include "app/gui/focus_look.h"
#include "app/gui/focus_return.h"

namespace norvane {

void SetGround(QWidget* box, const QColor& ground) {
  QPalette colors = box->palette();
  colors.setColor(QPalette::Base, ground);
  box->setPalette(colors);
}

void UseFocusGround(QWidget* box, const QColor& focused, const QColor& unfocused) {
  UseFocusColour(box, QPalette::Base, focused, unfocused);
}

LinesBox::LinesBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
}

void LinesBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() & Qt::ShiftModifier) {
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->text());
    QPlainTextEdit::keyPressEvent(&plain);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

PassphraseBox::PassphraseBox(int maxLength, QWidget* parent) : QLineEdit(parent) {
  setMaxLength(maxLength);
  setEchoMode(QLineEdit::Password);
  connect(this, &QLineEdit::textEdited, this, [this] { TellLimitIfReached(); });
}

QString PassphraseBox::LimitText(int maxLength) {
  return QCoreApplication::translate("norvane::PassphraseBox",
                                     "A passphrase holds at most %1 characters")
      .arg(maxLength);
}

void PassphraseBox::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 opens the context menu, as the Menu key does, for keyboards without one.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, cursorRect().bottomLeft(),
                           mapToGlobal(cursorRect().bottomLeft()));
    contextMenuEvent(&menu);
    return;
  }
  const bool inserts = event->matches(QKeySequence::Paste) ||
                       (!event->text().isEmpty() && event->text().front().isPrint());
  QLineEdit::keyPressEvent(event);
  if (inserts) TellLimitIfReached();
}

void PassphraseBox::OfferGenerator(std::function<void()> generate) {
  generate_ = std::move(generate);
  auto* key = new QShortcut(GenerateKey(), window());
  key->setObjectName(QStringLiteral("GeneratePassphraseKey"));
  connect(key, &QShortcut::activated, this, [this] { generate_(); });
  setToolTip(QCoreApplication::translate("norvane::PassphraseBox", "%1: %2, menu: %3")
                 .arg(GenerateText(), GenerateKey().toString(QKeySequence::NativeText),
                      QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(QKeySequence::NativeText)));
}

QString PassphraseBox::GenerateText() {
  return QCoreApplication::translate("norvane::PassphraseBox", "Generate passphrase");
}

QKeySequence PassphraseBox::GenerateKey() {
  return QKeySequence(Qt::CTRL | Qt::Key_G);
}

void PassphraseBox::SetStatus(const QString& status) {
  status_ = status;
  setAccessibleDescription(status);
  if (hasFocus()) ShowStatus();
}

void PassphraseBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // After the focus events still on their way, which would take a tooltip down again.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) ShowStatus();
  });
}

void PassphraseBox::ShowStatus() {
  if (status_.isEmpty()) return QToolTip::hideText();
  QToolTip::showText(mapToGlobal(QPoint(0, height())), status_, this);
}

void PassphraseBox::contextMenuEvent(QContextMenuEvent* event) {
  const FocusReturn focusReturn;
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->setObjectName(QStringLiteral("PassphraseMenu"));
  if (generate_) {
    menu->addSeparator();
    // The key is named after a tab, where a menu shows keys; the window's own shortcut
    // runs it, so no second one competes with it while the menu is open.
    QAction* generate =
        menu->addAction(GenerateText() + u'\t' + GenerateKey().toString(QKeySequence::NativeText));
    generate->setObjectName(QStringLiteral("GeneratePassphrase"));
    connect(generate, &QAction::triggered, this, generate_);
  }
  menu->exec(event->globalPos());
}

void PassphraseBox::TellLimitIfReached() {
  if (text().size() < maxLength()) return;
  QToolTip::showText(mapToGlobal(QPoint(0, height())), LimitText(maxLength()), this);
}

}  // namespace norvane
