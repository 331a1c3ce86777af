#include "app/gui/accessibility.h"

#include <QAccessibleWidget>

#include "app/gui/frame_widgets.h"
#include "app/gui/labels.h"
#include "app/gui/picture_button.h"

namespace norvane {

namespace {

// A link: its name is what it shows unless it was given another, and pressing it opens it.
class AccessibleLink : public QAccessibleWidget {
 public:
  explicit AccessibleLink(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {
    addControllingSignal(QStringLiteral("linkActivated(QString)"));
  }

  QString text(QAccessible::Text kind) const override {
    QString shown = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && shown.isEmpty()) shown = Link()->text();
    if (kind == QAccessible::Value) shown = Link()->Target().toString();
    return shown;
  }

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << pressAction();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) return Link()->Open();
    QAccessibleWidget::doAction(action);
  }

 private:
  LinkLabel* Link() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* WindowControls(const QString&, QObject* object) {
  if (auto* link = dynamic_cast<LinkLabel*>(object)) return new AccessibleLink(link);
  if (auto* picture = dynamic_cast<PictureView*>(object)) {
    return new QAccessibleWidget(picture, QAccessible::Graphic);
  }
  if (auto* line = dynamic_cast<DashedLine*>(object)) {
    return new QAccessibleWidget(line, QAccessible::Separator);
  }
  if (auto* strip = dynamic_cast<TitleStrip*>(object)) {
    return new QAccessibleWidget(strip, QAccessible::TitleBar);
  }
  if (auto* panel = dynamic_cast<FlatPanel*>(object)) {
    return new QAccessibleWidget(panel, QAccessible::Pane);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&WindowControls);
}

}  // namespace norvane
