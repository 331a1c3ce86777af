#pragma once

#include <QApplication>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

namespace norvane {

// Names the application, gives it its icon and a style that looks the same on every
// desktop, so the skinned window does not depend on the desktop's theme.
void SetUpApplication(QApplication& application);

// The program's icon, drawn at the usual icon sizes.
QIcon ApplicationIcon();

// The file named on the command line, as an absolute path: `norvane FILE` opens the window
// with FILE chosen on the file page, which is how file managers open a file with Norvane.
// Without an argument there is none. Further arguments are ignored.
std::optional<QString> FileToOpen(const QStringList& arguments);

}  // namespace norvane
