// The passphrase box's generator.
#include <array>

#include "app/commands/passphrase_generator.h"
#include "app/gui/focus_return.h"
#include "app/gui/generated_passphrase_dialog.h"
#include "app/gui/main_frm.h"
#include "app/gui/text_boxes.h"
#include "crypto/secret_bytes.h"

namespace norvane {

// Fills the box with a new passphrase and shows it once, since the box is masked.
void TMainFrm::GeneratePassphraseClick() {
  std::array<char, kGeneratedPassphraseDefaultLength> characters;
  const WipeWhenDone wipe(characters.data(), characters.size());
  GeneratePassphrase(characters);
  const QString passphrase = QString::fromLatin1(characters.data(), characters.size());
  PasswordBox->setText(passphrase);
  auto* dialog = new GeneratedPassphraseDialog(passphrase, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  ReturnFocusWhenFinished(dialog, this);
  dialog->open();
}

}  // namespace norvane
