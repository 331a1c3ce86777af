#include "app/gui/passphrase_bytes.h"

#include <QByteArray>

#include "app/commands/charset.h"

namespace norvane {

SecretBytes Utf8Bytes(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  const WipeWhenDone wipeUtf8(utf8.data(), static_cast<std::size_t>(utf8.size()));
  SecretBytes bytes;
  bytes.Append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  return bytes;
}

SecretBytes PassphraseBytes(const QLineEdit& box) {
  return PassphraseUtf8ToBytes(Utf8Bytes(box.text()).View());
}

}  // namespace norvane
