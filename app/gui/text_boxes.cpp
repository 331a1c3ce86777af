#include "app/gui/text_boxes.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>
#include <memory>
#include <utility>

#include "app/gui/focus_look.h"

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
  const bool inserts = event->matches(QKeySequence::Paste) ||
                       (!event->text().isEmpty() && event->text().front().isPrint());
  QLineEdit::keyPressEvent(event);
  if (inserts) TellLimitIfReached();
}

void PassphraseBox::OfferGenerator(std::function<void()> generate) {
  generate_ = std::move(generate);
}

QString PassphraseBox::GenerateText() {
  return QCoreApplication::translate("norvane::PassphraseBox", "Generate passphrase");
}

void PassphraseBox::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createStandardContextMenu());
  menu->setObjectName(QStringLiteral("PassphraseMenu"));
  if (generate_) {
    menu->addSeparator();
    QAction* generate = menu->addAction(GenerateText());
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
