// The text page: two boxes of lines, the two text commands, the copy buttons, loading a
// text file into the upper box and saving the lower one.

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "app/commands/text_files.h"
#include "app/gui/box_lines.h"
#include "app/gui/flat_button.h"
#include "app/gui/focus_return.h"
#include "app/gui/frame_widgets.h"
#include "app/gui/labels.h"
#include "app/gui/look.h"
#include "app/gui/main_frm.h"
#include "app/gui/passphrase_bytes.h"
#include "app/gui/picture_button.h"
#include "app/gui/text_boxes.h"
#include "app/gui/widget_setup.h"

namespace norvane {

namespace {

LinesBox* MakeLinesBox(QWidget* page, const char* name, const QString& role, const QRect& place) {
  LinesBox* box = Placed(new LinesBox(page), name, role, place);
  UseFocusGround(box, look::kFocusGround, look::kGround);
  return box;
}

// No filter, no default extension and the dialog's own title; both dialogs work with any
// name the user types.
QFileDialog* MakeFileDialog(QWidget* owner, const char* name, QFileDialog::AcceptMode mode,
                            const QString& title) {
  auto* dialog = new QFileDialog(owner, title);
  dialog->setObjectName(QString::fromUtf8(name));
  dialog->setAcceptMode(mode);
  dialog->setFileMode(QFileDialog::AnyFile);
  // The window asks itself, in the words it uses for the file commands.
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

QString ChosenFile(QFileDialog& dialog) {
  const FocusReturn focusReturn;
  const int answer = dialog.exec();
  // A name typed and taken with Enter leaves the name field's completion list open on its
  // own, above whatever window is next.
  for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
    if (completer->popup() != nullptr) completer->popup()->hide();
  }
  if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

void TMainFrm::BuildTextPage() {
  QWidget* page = FlatPanel2;
  StringsM1 = MakeLinesBox(page, "StringsM1", tr("Input lines"), QRect(24, 8, 449, 113));
  FlatSpeedButton3 = PlacedButton(new PictureButton(Picture::LoadText, page), "FlatSpeedButton3",
                                  tr("Load a text file"), QRect(24, 120, 25, 25));
  EncryptStrBtn = Placed(new FlatButton(tr("Encrypt"), page), "EncryptStrBtn", tr("Encrypt lines"),
                         QRect(64, 130, 89, 25));
  DecryptStrBtn = Placed(new FlatButton(tr("Decrypt"), page), "DecryptStrBtn", tr("Decrypt lines"),
                         QRect(160, 130, 89, 25));
  FlatSpeedButton1 = PlacedButton(new PictureButton(Picture::CopyDown, page), "FlatSpeedButton1",
                                  tr("Copy the upper lines down"), QRect(368, 120, 25, 25));
  FlatSpeedButton2 = PlacedButton(new PictureButton(Picture::CopyUp, page), "FlatSpeedButton2",
                                  tr("Copy the lower lines up"), QRect(400, 144, 25, 25));
  FlatSpeedButton4 = PlacedButton(new PictureButton(Picture::SaveText, page), "FlatSpeedButton4",
                                  tr("Save the lower lines"), QRect(448, 144, 25, 25));
  GiveShortcuts(FlatSpeedButton3, {QKeySequence(Qt::CTRL | Qt::Key_O)});
  GiveShortcuts(FlatSpeedButton1, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down)});
  GiveShortcuts(FlatSpeedButton2, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)});
  GiveShortcuts(FlatSpeedButton4, {QKeySequence(Qt::CTRL | Qt::Key_S)});

  LinesL = new ShadowLabel(LinesCaption(0), Qt::black, look::kWhite, page);
  LinesL->setObjectName(QStringLiteral("LinesL"));
  LinesL->setFont(look::WindowFont(11));
  LinesL->SetTurned(true);
  LinesL->Place(QRect(479, 76, 16, 40));

  StringsM2 = MakeLinesBox(page, "StringsM2", tr("Output lines"), QRect(24, 168, 449, 113));
  for (QWidget* button : {FlatSpeedButton3, FlatSpeedButton1, FlatSpeedButton2, FlatSpeedButton4}) {
    button->raise();
  }

  OnClicks({{EncryptStrBtn, &TMainFrm::EncryptStrBtn1Click},
            {DecryptStrBtn, &TMainFrm::DecryptStrBtn1Click},
            {FlatSpeedButton1, &TMainFrm::FlatSpeedButton1Click},
            {FlatSpeedButton2, &TMainFrm::FlatSpeedButton2Click},
            {FlatSpeedButton3, &TMainFrm::FlatSpeedButton3Click},
            {FlatSpeedButton4, &TMainFrm::FlatSpeedButton4Click}});
  connect(StringsM1, &QPlainTextEdit::textChanged, this, Guarded(&TMainFrm::StringsM1Change));
}

void TMainFrm::EncryptStrBtn1Click() {
  RunTextCommand(&EncryptLines);
}

void TMainFrm::DecryptStrBtn1Click() {
  RunTextCommand(&DecryptLines);
}

void TMainFrm::RunTextCommand(TextCommand command) {
  StringsM2->clear();
  TNrv_blockcipher& cipher = algorithms_.SelectedCipher();
  const TextLines lines = LinesOfBox(*StringsM1);
  const SecretBytes passphrase = PassphraseBytes(*PasswordBox);
  TextLines output;
  try {
    command(lines, passphrase.View(), cipher, output);
  } catch (...) {
    // The lines done before the failing one stay in the lower box.
    ShowLines(*StringsM2, output);
    throw;
  }
  ShowLines(*StringsM2, output);
}

void TMainFrm::FlatSpeedButton1Click() {
  ShowLines(*StringsM2, LinesOfBox(*StringsM1));
}

void TMainFrm::FlatSpeedButton2Click() {
  ShowLines(*StringsM1, LinesOfBox(*StringsM2));
}

void TMainFrm::FlatSpeedButton3Click() {
  const QString fileName = ChosenFile(OpenDialog());
  if (fileName.isEmpty()) return;
  ShowLines(*StringsM1, LoadTextFile(QFile::encodeName(fileName).toStdString()));
}

void TMainFrm::FlatSpeedButton4Click() {
  const QString fileName = ChosenFile(SaveDialog());
  if (fileName.isEmpty()) return;
  const QFileInfo existing(fileName);
  if ((existing.exists() || existing.isSymLink()) &&
      !presenter_.AskYesNo(ReplaceQuestion(fileName))) {
    return;
  }
  SaveTextFile(QFile::encodeName(fileName).toStdString(), LinesOfBox(*StringsM2));
}

QString TMainFrm::LinesCaption(int count) {
  return tr("Lines: %1").arg(count);
}

void TMainFrm::StringsM1Change() {
  LinesL->SetCaption(LinesCaption(LineCount(*StringsM1)));
}

QFileDialog& TMainFrm::OpenDialog() {
  if (OpenDialog1 == nullptr) {
    OpenDialog1 = MakeFileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen, tr("Open"));
  }
  return *OpenDialog1;
}

QFileDialog& TMainFrm::SaveDialog() {
  if (SaveDialog1 == nullptr) {
    SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave, tr("Save As"));
  }
  return *SaveDialog1;
}

}  // namespace norvane
