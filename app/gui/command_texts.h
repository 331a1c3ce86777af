#pragma once

#include <QString>

#include "crypto/exception.h"

namespace norvane {

// The window's language for a text that comes from app/commands: the commands speak the
// fixed English texts users know ("File encrypted", "Cannot open file %s"), and the window
// translates them here, at its boundary, keeping the names and numbers they carry. Without a
// translation, or for a text it does not know, the text comes back unchanged, byte for byte.
QString TranslatedCommandText(const QString& english);

// The window's language for an error, made from its code and arguments; without a
// translation, its English text byte for byte.
QString TranslatedError(const Exception& error);

}  // namespace norvane
