#include "app/gui/application_setup.h"

#include <QFile>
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

QStringList FileArguments(int argc, char* argv[]) {
  QStringList files;
  for (int i = 1; i < argc; ++i) {
    const QString argument = QFile::decodeName(argv[i]);
    if (i == 1 && argument == QStringLiteral("--")) continue;
    files << argument;
  }
  return files;
}

std::optional<QString> FileToOpen(const QStringList& files) {
  if (files.isEmpty() || files.front().isEmpty()) return std::nullopt;
  return QFileInfo(files.front()).absoluteFilePath();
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
