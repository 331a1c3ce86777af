#pragma once

#include <QColor>
#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace norvane {

// The ring a control draws around itself while it has the keyboard focus: a solid line in
// the given colour with a light line inside it, so that it shows on light and dark grounds.
void PaintFocusRing(QPainter& painter, const QRect& area, const QColor& color);

// Draws a frame in the given colour over a framed view's own frame while the view has the
// keyboard focus, so that of several views the one that takes the keys stands out.
void UseFocusFrame(QFrame* view, const QColor& color);

// Gives a widget's colour role one colour while the widget has the keyboard focus and
// another otherwise.
void UseFocusColour(QWidget* widget, QPalette::ColorRole role, const QColor& focused,
                    const QColor& unfocused);

}  // namespace norvane
