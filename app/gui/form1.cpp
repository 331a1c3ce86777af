#include "app/gui/form1.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>

#include "app/gui/about_texts.h"
#include "app/gui/focus_return.h"
#include "app/gui/labels.h"
#include "app/gui/look.h"

namespace norvane {

namespace {

constexpr int kGradientSteps = 100;

QFont Underlined(QFont font) {
  font.setUnderline(true);
  return font;
}

QColor Blend(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

}  // namespace

void PaintDiagonalGradient(QPainter& painter, const QRect& area, const QColor& from,
                           const QColor& to, int steps) {
  // Band i covers the points whose x + y lies in the i-th of steps equal parts of the
  // diagonal; each band is a polygon between two lines at right angles to the diagonal.
  const double reach = area.width() + area.height();
  painter.save();
  painter.setClipRect(area);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < steps; ++i) {
    const double near = reach * i / steps;
    const double far = reach * (i + 1) / steps + 1;  // overlap by a pixel: no seams
    const QPointF origin = area.topLeft();
    const QPolygonF band({origin + QPointF(near, 0), origin + QPointF(far, 0),
                          origin + QPointF(0, far), origin + QPointF(0, near)});
    painter.setBrush(Blend(from, to, steps > 1 ? static_cast<double>(i) / (steps - 1) : 0));
    painter.drawPolygon(band);
  }
  painter.restore();
}

TForm1::TForm1(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(tr("About..."));
  setFixedSize(200, 159);
  setSizeGripEnabled(false);
  setFont(look::DialogFont(11));
  setAccessibleName(tr("About Norvane"));

  CoolLabel1 = new FittedLabel(tr("Autor:"), this);
  CoolLabel1->setObjectName(QStringLiteral("CoolLabel1"));
  CoolLabel1->Place(QRect(16, 16, 29, 14));

  VasLiquidLabel1 =
      new BlendedLabel(QString::fromUtf8(about::kAuthorName), look::kPurple, Qt::black, this);
  VasLiquidLabel1->setObjectName(QStringLiteral("VasLiquidLabel1"));
  VasLiquidLabel1->setFont(look::DialogFont(16, true));
  VasLiquidLabel1->Place(QRect(24, 32, 122, 20));

  abcURLLabel1 = new LinkLabel(QString::fromUtf8(about::kWebAddress),
                               QUrl(QString::fromUtf8(about::kWebLink)), look::kLime, this);
  abcURLLabel1->setObjectName(QStringLiteral("abcURLLabel1"));
  abcURLLabel1->setFont(Underlined(look::DialogFont(13)));
  abcURLLabel1->setAccessibleName(tr("Web page"));
  abcURLLabel1->Place(QRect(80, 112, 117, 16));

  abcMouseLabel1 =
      new LinkLabel(QString::fromUtf8(about::kShownMailAddress),
                    QUrl(QStringLiteral("mailto:") + QString::fromUtf8(about::kMailAddress)),
                    look::kYellow, this);
  abcMouseLabel1->setObjectName(QStringLiteral("abcMouseLabel1"));
  abcMouseLabel1->setFont(Underlined(look::DialogFont(13)));
  abcMouseLabel1->setAccessibleName(tr("Write a mail"));
  abcMouseLabel1->Place(QRect(8, 136, 97, 16));

  if (owner != nullptr) ReturnFocusWhenFinished(this, owner);
}

void TForm1::ShowAbout() {
  if (!isVisible()) {
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) move(screen->availableGeometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
}

void TForm1::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDiagonalGradient(painter, rect(), look::kFace, look::kNavy, kGradientSteps);
}

}  // namespace norvane
