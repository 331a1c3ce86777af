#include "app/gui/browser_look.h"

#include <QDir>
#include <QFileInfo>

#include "app/gui/focus_look.h"
#include "app/gui/look.h"

namespace norvane {

void UseBrowserLook(QAbstractItemView* view) {
  QPalette colors = view->palette();
  colors.setColor(QPalette::Base, Qt::white);
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
  }
  view->setPalette(colors);
  UseFocusFrame(view, look::kDarkEdge);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString FolderForm(const QString& path) {
  QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

Qt::CaseSensitivity FileNameCase() {
#ifdef Q_OS_WIN
  return Qt::CaseInsensitive;
#else
  return Qt::CaseSensitive;
#endif
}

}  // namespace norvane
