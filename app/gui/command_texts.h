#pragma once

#include <QString>

namespace norvane {

// The window's language for a text that comes from app/commands: the commands speak the
// fixed English texts users know ("File encrypted", "Cannot open file %s"), and the window
// translates them here, at its boundary, keeping the names and numbers they carry. Without a
// translation, or for a text it does not know, the text comes back unchanged, byte for byte.
QString TranslatedCommandText(const QString& english);

}  // namespace norvane
