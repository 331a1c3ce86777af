#include "app/gui/application_setup.h"

#include <QFileInfo>
#include <QStyleFactory>

#include "app/gui/accessibility.h"
#include "app/gui/app_identity.h"
#include "app/gui/pictures.h"

namespace norvane {

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(RenderPicture(Picture::AppIcon, PictureState::Normal, QSize(size, size), 1.0));
  }
  return icon;
}

std::optional<QString> FileToOpen(const QStringList& arguments) {
  if (arguments.size() < 2 || arguments.at(1).isEmpty()) return std::nullopt;
  return QFileInfo(arguments.at(1)).absoluteFilePath();
}

void SetUpApplication(QApplication& application) {
  InstallAccessibility();
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(kDesktopFileName));
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(style);
  }
  application.setWindowIcon(ApplicationIcon());
}

}  // namespace norvane
