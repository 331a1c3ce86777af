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

// The window's command line: everything after the program's name is a file name, so that a
// file called "-reverse" or "-stylesheet=x.qss" is never taken for one of Qt's options. A
// first "--" only ends the options there never are, as file managers and scripts may write.
QStringList FileArguments(int argc, char* argv[]);

// The first of the files named on the command line, as an absolute path: `norvane FILE` opens
// the window with FILE chosen on the file page, which is how file managers open a file with
// Norvane. Without one there is none. Further names are ignored.
std::optional<QString> FileToOpen(const QStringList& files);

}  // namespace norvane
