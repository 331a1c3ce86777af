#pragma once

#include <QColor>
#include <QProgressBar>
#include <QString>

#include "app/commands/passphrase_strength.h"

namespace norvane {

// The thin bar under the passphrase box: how long one GPU takes to find the passphrase at the
// container's cost, as a length and a colour from red (weak) to green (strong), with the class
// and the time in words in its tooltip. Screen readers get it as a progress bar of four steps
// whose value text is those words, and hear when they change.
class StrengthBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit StrengthBar(QWidget* parent);

  // Estimates text; the UTF-8 copy made for it is wiped before this returns.
  void ShowStrengthOf(const QString& text);

  StrengthClass Strength() const { return strength_; }
  // The class and the time in words; empty for an empty passphrase.
  const QString& Words() const { return words_; }
  static QColor ColourOf(StrengthClass strength);
  // "weak", "fair", ... in the window's language.
  static QString ClassText(StrengthClass strength);
  // A time as the tooltip says it, in the window's language: "39 minutes", "more than a
  // billion years".
  static QString DurationText(double seconds);

 Q_SIGNALS:
  void WordsChanged(const QString& words);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StrengthClass strength_ = StrengthClass::Weak;
  bool empty_ = true;
  QString words_;
};

}  // namespace norvane
