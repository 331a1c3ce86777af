#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>
#include <array>

#include "app/gui/pictures.h"

namespace norvane {

// A button that is only a picture, with its own look under the mouse and while pressed. It
// takes the keyboard focus with Tab (never with a click, which leaves the focus where the
// user was typing), shows a ring while focused, and presses with Space or Enter. When its
// parent cuts part of it off, the picture is drawn into the part that shows.
class PictureButton : public QAbstractButton {
 public:
  PictureButton(Picture picture, QWidget* parent);
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect ShownArea() const;

  Picture picture_;
  std::array<QPixmap, 3> cache_;
};

// A picture that only shows: the page markers.
class PictureView : public QWidget {
 public:
  PictureView(Picture picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Picture picture_;
  QPixmap cache_;
};

// The cached pixmap when it still fits the size and the screen, otherwise a fresh one.
QPixmap& PictureFor(QPixmap& cache, Picture picture, PictureState state, QSize size,
                    qreal devicePixelRatio);

}  // namespace norvane
