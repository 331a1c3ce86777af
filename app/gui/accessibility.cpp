#include "app/gui/accessibility.h"

#include <QAccessibleWidget>

#include "app/gui/frame_widgets.h"
#include "app/gui/labels.h"
#include "app/gui/picture_button.h"
#include "app/gui/strength_bar.h"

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

// The strength bar: a progress bar of four steps whose value text is the class and the time
// in words, which is what a reader should say rather than a percentage.
class AccessibleStrength : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit AccessibleStrength(StrengthBar* bar)
      : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Bar()->Words();
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return Bar()->value(); }
  void setCurrentValue(const QVariant&) override {}  // shown, never set by the user
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  StrengthBar* Bar() const { return static_cast<StrengthBar*>(widget()); }
};

// A picture button is a button to a reader; one that stays pressed while its page is shown
// says whether it is checked, rather than turning into the check box Qt would make of it.
class AccessiblePictureButton : public QAccessibleWidget {
 public:
  explicit AccessiblePictureButton(PictureButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }

  QAccessible::State state() const override {
    QAccessible::State shown = QAccessibleWidget::state();
    shown.checkable = Button()->isCheckable();
    shown.checked = Button()->isChecked();
    shown.pressed = Button()->isDown();
    return shown;
  }

  QString text(QAccessible::Text kind) const override {
    QString shown = QAccessibleWidget::text(kind);
    if (kind == QAccessible::Name && shown.isEmpty()) shown = Button()->toolTip();
    return shown;
  }

  QStringList actionNames() const override { return {pressAction()}; }

  void doAction(const QString& action) override {
    if (action == pressAction()) Button()->click();
  }

 private:
  PictureButton* Button() const { return static_cast<PictureButton*>(widget()); }
};

QAccessibleInterface* WindowControls(const QString&, QObject* object) {
  if (auto* button = dynamic_cast<PictureButton*>(object)) {
    return new AccessiblePictureButton(button);
  }
  if (auto* bar = dynamic_cast<StrengthBar*>(object)) return new AccessibleStrength(bar);
  // The main window is a frame, as windows with a title are, not a filler inside one.
  if (object->inherits("norvane::TMainFrm")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  if (auto* link = dynamic_cast<LinkLabel*>(object)) return new AccessibleLink(link);
  if (auto* picture = dynamic_cast<PictureView*>(object)) {
    return new QAccessibleWidget(picture, QAccessible::Graphic);
  }
  if (auto* line = dynamic_cast<DashedLine*>(object)) {
    return new QAccessibleWidget(line, QAccessible::Separator);
  }
  // The title strip shows the caption; desktops' readers turn a title bar role into a text
  // field, so it is told as the label it is.
  if (auto* strip = dynamic_cast<TitleStrip*>(object)) {
    return new QAccessibleWidget(strip, QAccessible::StaticText);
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
