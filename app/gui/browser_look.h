#pragma once

#include <QAbstractItemView>
#include <QString>

namespace norvane {

// The folder tree and the file list: a white ground, a selection that stays visible in its
// own colour when the window loses the focus, and a frame that shows which view has it.
void UseBrowserLook(QAbstractItemView* view);

// A folder path in the browser's form: absolute, cleaned, ending with one separator.
QString FolderForm(const QString& path);

// Letter case counts in file names here, except on Windows.
Qt::CaseSensitivity FileNameCase();

}  // namespace norvane
