#pragma once

#include <QPushButton>

namespace norvane {

// A flat push button in the skin's colours. It reacts to clicks, the space bar and, while it
// has the focus, Enter, like the picture buttons; it is never a dialog's default button.
class FlatButton : public QPushButton {
 public:
  FlatButton(const QString& text, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  static constexpr int kSmallestPixels = 8;
  QFont FittedFont(const QRect& room) const;
};

}  // namespace norvane
