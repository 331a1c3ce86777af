#pragma once

#include <QKeySequence>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QAbstractButton;

namespace norvane {

// Gives a control its object name, the role a screen reader announces (none when empty),
// and its place.
template <class Widget>
Widget* Placed(Widget* widget, const char* objectName, const QString& accessibleName,
               const QRect& geometry) {
  widget->setObjectName(QString::fromUtf8(objectName));
  if (!accessibleName.isEmpty()) widget->setAccessibleName(accessibleName);
  widget->setGeometry(geometry);
  return widget;
}

// The same for a picture button, whose role is also its tooltip.
template <class Button>
Button* PlacedButton(Button* button, const char* objectName, const QString& role,
                     const QRect& geometry) {
  Placed(button, objectName, role, geometry);
  button->setToolTip(role);
  return button;
}

// Presses the button whenever one of the keys is pressed in its window while the button is
// shown, and names the keys in its tooltip.
void GiveShortcuts(QAbstractButton* button, std::initializer_list<QKeySequence> keys);

}  // namespace norvane
