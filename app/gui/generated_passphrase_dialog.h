#pragma once

#include <QDialog>
#include <QString>
#include <chrono>

namespace norvane {

// Shows a passphrase just generated into the masked passphrase box, this once, with a Copy
// button: the clipboard holds it for ClipboardHold() and is cleared then, unless something
// else has been put on it meanwhile.
class GeneratedPassphraseDialog : public QDialog {
  Q_OBJECT

 public:
  GeneratedPassphraseDialog(const QString& passphrase, QWidget* parent);

  // 30 seconds; tests shorten it.
  static std::chrono::milliseconds ClipboardHold();
  static void SetClipboardHold(std::chrono::milliseconds hold);

 private:
  QString passphrase_;
};

// Puts text on the clipboard and clears the clipboard after hold if it still holds text. Only
// a digest of text is kept meanwhile.
void CopyForAWhile(const QString& text, std::chrono::milliseconds hold);

}  // namespace norvane
