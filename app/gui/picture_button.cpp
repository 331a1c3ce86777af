#include "app/gui/picture_button.h"

#include <QKeyEvent>
#include <QPainter>

#include "app/gui/focus_look.h"
#include "app/gui/look.h"

namespace norvane {

QPixmap& PictureFor(QPixmap& cache, Picture picture, PictureState state, QSize size,
                    qreal devicePixelRatio) {
  if (cache.isNull() || cache.devicePixelRatio() != devicePixelRatio ||
      cache.deviceIndependentSize().toSize() != size) {
    cache = RenderPicture(picture, state, size, devicePixelRatio);
  }
  return cache;
}

PictureButton::PictureButton(Picture picture, QWidget* parent)
    : QAbstractButton(parent), picture_(picture) {
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
}

QRect PictureButton::ShownArea() const {
  if (parentWidget() == nullptr) return rect();
  return rect().intersected(QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size()));
}

void PictureButton::paintEvent(QPaintEvent*) {
  const QRect area = ShownArea();
  if (area.isEmpty()) return;
  PictureState state = PictureState::Normal;
  if (isDown()) {
    state = PictureState::Down;
  } else if (underMouse()) {
    state = PictureState::Hot;
  }
  QPixmap& pixmap = PictureFor(cache_[static_cast<std::size_t>(state)], picture_, state,
                               area.size(), devicePixelRatioF());
  QPainter painter(this);
  painter.drawPixmap(area.topLeft(), pixmap);
  if (hasFocus()) PaintFocusRing(painter, area, look::kDarkEdge);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

PictureView::PictureView(Picture picture, QWidget* parent) : QWidget(parent), picture_(picture) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(
      0, 0, PictureFor(cache_, picture_, PictureState::Normal, size(), devicePixelRatioF()));
}

}  // namespace norvane
