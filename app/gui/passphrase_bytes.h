#pragma once

#include <QByteArray>
#include <QLineEdit>
#include <string>
#include <string_view>

namespace norvane {

// A QString's UTF-8 form, overwritten when it goes.
class WipedUtf8 {
 public:
  explicit WipedUtf8(const QString& text);
  ~WipedUtf8();
  WipedUtf8(const WipedUtf8&) = delete;
  WipedUtf8& operator=(const WipedUtf8&) = delete;
  std::string_view View() const {
    return {utf8_.constData(), static_cast<std::size_t>(utf8_.size())};
  }

 private:
  QByteArray utf8_;
};

// The passphrase box's text as the bytes the ciphers see. The bytes, and the UTF-8 copy they
// are made from, are overwritten before they are released. A character outside the
// character set raises CharsetError.
class PassphraseBytes {
 public:
  explicit PassphraseBytes(const QLineEdit& box);
  ~PassphraseBytes();
  PassphraseBytes(const PassphraseBytes&) = delete;
  PassphraseBytes& operator=(const PassphraseBytes&) = delete;

  std::string_view View() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace norvane
