#include "app/gui/flat_button.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/gui/look.h"

namespace norvane {

FlatButton::FlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAutoDefault(false);
  setDefault(false);
  setAttribute(Qt::WA_Hover);
}

void FlatButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

// The caption's font, made smaller where a long translation would run into the focus ring.
QFont FlatButton::FittedFont(const QRect& room) const {
  QFont fitted = font();
  while (QFontMetrics(fitted).horizontalAdvance(text()) > room.width()) {
    if (fitted.pixelSize() > kSmallestPixels) {
      fitted.setPixelSize(fitted.pixelSize() - 1);
    } else if (fitted.pixelSize() <= 0 && fitted.pointSizeF() > kSmallestPixels) {
      fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    } else {
      break;
    }
  }
  return fitted;
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor face(0xE4, 0xE4, 0xE4);
  if (isDown()) {
    face = QColor(0xB9, 0xCF, 0xE0);
  } else if (underMouse()) {
    face = look::kFocusGround;
  }
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  const QRect ring = frame.adjusted(2, 2, -2, -2);
  painter.fillRect(frame, face);
  painter.setPen(look::kDarkEdge);
  painter.drawRect(frame);
  if (hasFocus()) {
    painter.setPen(QPen(look::kDarkEdge, 1, Qt::DotLine));
    painter.drawRect(ring);
  }
  painter.setPen(isEnabled() ? Qt::black : look::kSilver);
  painter.setFont(FittedFont(ring.adjusted(2, 0, -2, 0)));
  painter.drawText(rect().translated(isDown() ? QPoint(1, 1) : QPoint(0, 0)), Qt::AlignCenter,
                   text());
}

}  // namespace norvane
