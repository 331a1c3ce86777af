#pragma once

#include <QColor>
#include <QLabel>
#include <QUrl>

namespace norvane {

// A label placed at a fixed spot that still shows its whole text: when the desktop lacks the
// requested font and a wider one stands in, the label grows instead of cutting the text.
class FittedLabel : public QLabel {
 public:
  FittedLabel(const QString& text, QWidget* parent);
  void Place(const QRect& geometry);
  void SetCaption(const QString& text);

 protected:
  // Turned labels grow upwards, so their first letter stays where it was.
  bool turned_ = false;

 private:
  void FitToText();
  QRect place_;
};

// Text with a shadow one pixel to the lower right, optionally turned by 90 degrees to read
// from bottom to top.
class ShadowLabel : public FittedLabel {
 public:
  ShadowLabel(const QString& text, const QColor& textColor, const QColor& shadowColor,
              QWidget* parent);
  void SetTurned(bool turned) { turned_ = turned; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor textColor_;
  QColor shadowColor_;
};

// Text whose colour blends from one colour at its left end to another at its right end.
class BlendedLabel : public FittedLabel {
 public:
  BlendedLabel(const QString& text, const QColor& from, const QColor& to, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor from_;
  QColor to_;
};

// An underlined label that hands its target to the desktop's default program when clicked,
// or when Enter or Space is pressed while it has the focus; a ring in its own colour shows
// the focus.
class LinkLabel : public FittedLabel {
 public:
  LinkLabel(const QString& text, QUrl target, const QColor& color, QWidget* parent);
  const QUrl& Target() const { return target_; }
  // Hands the target to the desktop; without a program for it, nothing visible happens.
  void Open();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QColor color_;
  QUrl target_;
};

}  // namespace norvane
