#pragma once

#include <QColor>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

namespace norvane {

// Gives a box one ground colour while it has the keyboard focus and another otherwise.
void UseFocusGround(QWidget* box, const QColor& focused, const QColor& unfocused);

// Sets the ground colour of a box, the part behind its text.
void SetGround(QWidget* box, const QColor& ground);

// A multi-line box for lines of any length: it never wraps, so one line of text is always
// one line on screen, and Tab moves on to the next control.
class LinesBox : public QPlainTextEdit {
 public:
  explicit LinesBox(QWidget* parent);

 protected:
  // Shift+Enter would start a new row inside the same line; here it starts a new line.
  void keyPressEvent(QKeyEvent* event) override;
};

// The masked passphrase box. It holds at most maxLength characters, and says so in a
// tooltip when typing or pasting reaches that limit, so a passphrase is never cut short
// without notice.
class PassphraseBox : public QLineEdit {
 public:
  PassphraseBox(int maxLength, QWidget* parent);
  static QString LimitText(int maxLength);

  // Gives the box's context menu the entry "Generate passphrase", which runs generate, and
  // the window the key that runs it from anywhere, named in the entry and the box's tooltip.
  void OfferGenerator(std::function<void()> generate);
  static QString GenerateText();
  static QKeySequence GenerateKey();

  // A line about the passphrase, such as its strength, shown as a tooltip under the box
  // whenever the box gets the focus or the line changes while it has it, and told to screen
  // readers as the box's description. Empty shows nothing.
  void SetStatus(const QString& status);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void TellLimitIfReached();
  void ShowStatus();

  std::function<void()> generate_;
  QString status_;
};

}  // namespace norvane
