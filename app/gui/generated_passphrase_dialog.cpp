#include "app/gui/generated_passphrase_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <cstdint>

#include "app/gui/passphrase_bytes.h"
#include "crypto/sha1.h"

namespace norvane {

namespace {

constexpr std::chrono::seconds kClipboardHold{30};
std::chrono::milliseconds clipboardHold = kClipboardHold;

using TextDigest = std::array<std::uint8_t, TNrv_sha1::kDigestBytes>;

TextDigest DigestOf(const QString& text) {
  const SecretBytes utf8 = Utf8Bytes(text);
  TNrv_sha1 sha1;
  sha1.Init();
  sha1.Update(utf8.View().data(), static_cast<std::int32_t>(utf8.View().size()));
  TextDigest digest{};
  sha1.Final(digest.data());
  return digest;
}

}  // namespace

std::chrono::milliseconds GeneratedPassphraseDialog::ClipboardHold() {
  return clipboardHold;
}

void GeneratedPassphraseDialog::SetClipboardHold(std::chrono::milliseconds hold) {
  clipboardHold = hold;
}

void CopyForAWhile(const QString& text, std::chrono::milliseconds hold) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text);
  QTimer::singleShot(hold, clipboard, [clipboard, digest = DigestOf(text)] {
    if (DigestOf(clipboard->text()) == digest) clipboard->clear();
  });
}

GeneratedPassphraseDialog::GeneratedPassphraseDialog(const QString& passphrase, QWidget* parent)
    : QDialog(parent), passphrase_(passphrase) {
  setObjectName(QStringLiteral("GeneratedPassphraseDialog"));
  setWindowTitle(tr("Generated passphrase"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("The passphrase box now holds this passphrase:"), this);
  intro->setObjectName(QStringLiteral("GeneratedIntro"));
  layout->addWidget(intro);
  auto* shown = new QLabel(passphrase, this);
  shown->setObjectName(QStringLiteral("GeneratedPassphrase"));
  // '<' and '&' are characters of the passphrase, never markup.
  shown->setTextFormat(Qt::PlainText);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSizeF(fixed.pointSizeF() * 1.4);
  shown->setFont(fixed);
  // Copy is the way to the clipboard: it is the one that clears it again.
  shown->setTextInteractionFlags(Qt::NoTextInteraction);
  layout->addWidget(shown);
  layout->addWidget(
      new QLabel(tr("It is shown only now. Copy keeps it on the clipboard for %1 seconds.")
                     .arg(kClipboardHold.count()),
                 this));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("CopyGenerated"));
  QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("CloseGenerated"));
  layout->addWidget(buttons);
  connect(copy, &QPushButton::clicked, this,
          [this] { CopyForAWhile(passphrase_, ClipboardHold()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

}  // namespace norvane
