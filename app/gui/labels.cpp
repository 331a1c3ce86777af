#include "app/gui/labels.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "app/gui/focus_look.h"

namespace norvane {

namespace {

constexpr int kShadowOffset = 1;

// The label's area in the painter's coordinates once a turned label has been rotated.
QRect TextArea(QPainter& painter, const QWidget& label, bool turned) {
  if (!turned) return label.rect();
  painter.translate(0, label.height());
  painter.rotate(-90);
  return QRect(0, 0, label.height(), label.width());
}

}  // namespace

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FittedLabel::Place(const QRect& geometry) {
  place_ = geometry;
  FitToText();
}

void FittedLabel::SetCaption(const QString& text) {
  setText(text);
  FitToText();
}

void FittedLabel::FitToText() {
  if (place_.isNull()) return;
  const int needed = fontMetrics().horizontalAdvance(text()) + kShadowOffset + 1;
  QRect geometry = place_;
  if (turned_) {
    if (needed > geometry.height()) geometry.setTop(geometry.bottom() + 1 - needed);
  } else {
    geometry.setWidth(std::max(geometry.width(), needed));
  }
  setGeometry(geometry);
}

ShadowLabel::ShadowLabel(const QString& text, const QColor& textColor, const QColor& shadowColor,
                         QWidget* parent)
    : FittedLabel(text, parent), textColor_(textColor), shadowColor_(shadowColor) {
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, textColor);
  setPalette(colors);
}

void ShadowLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  const QRect area = TextArea(painter, *this, turned_);
  const int flags = turned_ ? Qt::AlignLeft | Qt::AlignVCenter : int(alignment());
  painter.setPen(shadowColor_);
  painter.drawText(area.translated(kShadowOffset, kShadowOffset), flags, text());
  painter.setPen(textColor_);
  painter.drawText(area, flags, text());
}

BlendedLabel::BlendedLabel(const QString& text, const QColor& from, const QColor& to,
                           QWidget* parent)
    : FittedLabel(text, parent), from_(from), to_(to) {}

void BlendedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  const int textWidth = std::max(1, fontMetrics().horizontalAdvance(text()));
  QLinearGradient blend(0, 0, textWidth, 0);
  blend.setColorAt(0.0, from_);
  blend.setColorAt(1.0, to_);
  painter.setPen(QPen(QBrush(blend), 1));
  painter.drawText(rect(), int(alignment()), text());
}

LinkLabel::LinkLabel(const QString& text, QUrl target, const QColor& color, QWidget* parent)
    : FittedLabel(text, parent), color_(color), target_(std::move(target)) {
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, color);
  setPalette(colors);
  setCursor(Qt::UpArrowCursor);
  setFocusPolicy(Qt::TabFocus);
  setToolTip(target_.toString());
  // What screen readers were told while the label was still being built describes a plain
  // label; they ask again and learn that it is a link.
  if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(this)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
  }
}

void LinkLabel::paintEvent(QPaintEvent* event) {
  FittedLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  PaintFocusRing(painter, rect(), color_);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Open();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    Open();
    return;
  }
  FittedLabel::keyPressEvent(event);
}

void LinkLabel::Open() {
  QDesktopServices::openUrl(target_);
}

}  // namespace norvane
