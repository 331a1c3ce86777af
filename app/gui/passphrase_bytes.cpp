#include "app/gui/passphrase_bytes.h"

#include <QByteArray>

#include "app/commands/charset.h"

namespace norvane {

SecretBytes PassphraseBytes(const QLineEdit& box) {
  QByteArray utf8 = box.text().toUtf8();
  const WipeWhenDone wipeUtf8(utf8.data(), static_cast<std::size_t>(utf8.size()));
  return PassphraseUtf8ToBytes({utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

}  // namespace norvane
