#include "app/gui/passphrase_bytes.h"

#include "app/commands/charset.h"
#include "crypto/secure_fill.h"

namespace norvane {

WipedUtf8::WipedUtf8(const QString& text) : utf8_(text.toUtf8()) {}

WipedUtf8::~WipedUtf8() {
  SecureFill(utf8_.data(), static_cast<std::size_t>(utf8_.size()), 0);
}

PassphraseBytes::PassphraseBytes(const QLineEdit& box) {
  const WipedUtf8 utf8(box.text());
  bytes_ = PassphraseUtf8ToBytes(utf8.View());
}

PassphraseBytes::~PassphraseBytes() {
  SecureFill(bytes_.data(), bytes_.size(), 0);
}

}  // namespace norvane
