#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "app/gui/pictures.h"

namespace norvane {
namespace {

QImage DrawnIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintPicture(painter, Picture::AppIcon, PictureState::Normal, QRectF(0, 0, size, size));
  painter.end();
  return image;
}

// The share of pixels that look different: a channel off by more than a quarter of its range.
// Edges antialiased a little differently stay under it; a changed colour or shape does not.
double DifferentShare(const QImage& a, const QImage& b) {
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int different = 0;
  for (int y = 0; y < pa.height(); ++y) {
    for (int x = 0; x < pa.width(); ++x) {
      const QRgb p = pa.pixel(x, y);
      const QRgb q = pb.pixel(x, y);
      const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      different += most > 64;
    }
  }
  return static_cast<double>(different) / (pa.width() * pa.height());
}

// The desktop's icons are rendered from the hand-drawn SVG; they must still show the picture
// the window draws for itself, at every size installed.
TEST(DesktopIcons, MatchTheWindowsOwnIconAtEverySize) {
  const QDir folder(QStringLiteral(NORVANE_ICON_DIR));
  const QStringList pngs = folder.entryList({QStringLiteral("norvane-*.png")}, QDir::Files);
  ASSERT_FALSE(pngs.isEmpty()) << NORVANE_ICON_DIR;
  for (const QString& name : pngs) {
    const int size = name.section(QLatin1Char('-'), 1).section(QLatin1Char('.'), 0, 0).toInt();
    QImage committed;
    ASSERT_TRUE(committed.load(folder.filePath(name))) << name.toStdString();
    ASSERT_EQ(committed.size(), QSize(size, size)) << name.toStdString();
    EXPECT_LT(DifferentShare(committed, DrawnIcon(size)), 0.005) << name.toStdString();
  }
}

}  // namespace
}  // namespace norvane
