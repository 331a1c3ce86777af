#pragma once

#include <QLineEdit>
#include <QString>

#include "crypto/secret_bytes.h"

namespace norvane {

// A text's UTF-8 form, made without leaving an unwiped copy behind.
SecretBytes Utf8Bytes(const QString& text);

// The passphrase box's text as the bytes the ciphers see. The UTF-8 copy they are made from is
// overwritten before it is released. A character outside the character set raises
// CharsetError.
SecretBytes PassphraseBytes(const QLineEdit& box);

}  // namespace norvane
