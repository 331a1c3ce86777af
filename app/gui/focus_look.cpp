#include "app/gui/focus_look.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/gui/look.h"

namespace norvane {

namespace {

class FocusColour : public QObject {
 public:
  FocusColour(QWidget* widget, QPalette::ColorRole role, const QColor& focused,
              const QColor& unfocused)
      : QObject(widget), role_(role), focused_(focused), unfocused_(unfocused) {
    Set(widget, unfocused);
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      Set(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn ? focused_ : unfocused_);
    }
    return false;
  }

 private:
  void Set(QWidget* widget, const QColor& color) const {
    QPalette colors = widget->palette();
    colors.setColor(role_, color);
    widget->setPalette(colors);
  }

  QPalette::ColorRole role_;
  QColor focused_;
  QColor unfocused_;
};

// Lets the view paint itself, frame included, then paints the focus frame over it.
class FocusFrame : public QObject {
 public:
  FocusFrame(QFrame* view, const QColor& color) : QObject(view), color_(color) {
    view->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* view = static_cast<QFrame*>(watched);
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) view->update();
    if (event->type() != QEvent::Paint || painting_) return false;
    painting_ = true;
    QCoreApplication::sendEvent(view, event);
    painting_ = false;
    if (view->hasFocus()) {
      QPainter painter(view);
      painter.setPen(QPen(color_, kWidth));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(
          QRectF(view->rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }
    return true;
  }

 private:
  static constexpr int kWidth = 2;
  QColor color_;
  bool painting_ = false;
};

}  // namespace

void UseFocusFrame(QFrame* view, const QColor& color) {
  new FocusFrame(view, color);
}

void UseFocusColour(QWidget* widget, QPalette::ColorRole role, const QColor& focused,
                    const QColor& unfocused) {
  new FocusColour(widget, role, focused, unfocused);
}

void PaintFocusRing(QPainter& painter, const QRect& area, const QColor& color) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  const QRect outer = area.adjusted(0, 0, -1, -1);
  painter.setPen(QPen(color, 1));
  painter.drawRect(outer);
  painter.setPen(QPen(look::kWhite, 1, Qt::DotLine));
  painter.drawRect(outer.adjusted(1, 1, -1, -1));
  painter.restore();
}

}  // namespace norvane
