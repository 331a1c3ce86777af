#include "app/gui/widget_setup.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QStringList>

namespace norvane {

void GiveShortcuts(QAbstractButton* button, std::initializer_list<QKeySequence> keys) {
  QStringList names;
  for (const QKeySequence& key : keys) {
    // Owned by the button: a shortcut only works while its owner is shown, so the keys of a
    // hidden page do nothing.
    auto* shortcut = new QShortcut(key, button);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    names << key.toString(QKeySequence::NativeText);
  }
  button->setToolTip(
      QStringLiteral("%1 (%2)").arg(button->toolTip(), names.join(QStringLiteral(", "))));
}

}  // namespace norvane
