#pragma once

#include <QColor>
#include <QProgressBar>
#include <QString>

#include "app/commands/passphrase_strength.h"

namespace norvane {

// The thin bar under the passphrase box: how long one GPU takes to find the passphrase at the
// container's cost, as a length and a colour from red (weak) to green (strong), with the class
// and the time in its tooltip. Screen readers get it as a progress bar of four steps.
class StrengthBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit StrengthBar(QWidget* parent);

  // Estimates text; the UTF-8 copy made for it is wiped before this returns.
  void ShowStrengthOf(const QString& text);

  StrengthClass Strength() const { return strength_; }
  static QColor ColourOf(StrengthClass strength);
  // "weak", "fair", ... in the window's language.
  static QString ClassText(StrengthClass strength);
  // A time as the tooltip says it, in the window's language: "39 minutes".
  static QString DurationText(double seconds);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StrengthClass strength_ = StrengthClass::Weak;
  bool empty_ = true;
};

}  // namespace norvane
