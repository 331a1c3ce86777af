// The file page: a folder tree and a file list to pick the input file, the two name boxes,
// and the two file commands.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <cerrno>
#include <cstring>

#include "app/commands/errors.h"
#include "app/gui/browser_look.h"
#include "app/gui/command_texts.h"
#include "app/gui/file_list.h"
#include "app/gui/flat_button.h"
#include "app/gui/folder_tree.h"
#include "app/gui/frame_widgets.h"
#include "app/gui/labels.h"
#include "app/gui/look.h"
#include "app/gui/main_frm.h"
#include "app/gui/outcome_focus.h"
#include "app/gui/output_name.h"
#include "app/gui/passphrase_bytes.h"
#include "app/gui/text_boxes.h"
#include "app/gui/widget_setup.h"
#include "platform/file.h"

namespace norvane {

namespace {

QLineEdit* MakeNameBox(QWidget* page, const char* name, const QString& role, const QRect& place) {
  QLineEdit* box = Placed(new QLineEdit(page), name, role, place);
  SetGround(box, look::kGround);
  return box;
}

ShadowLabel* MakeCaption(QWidget* page, const char* name, const QString& text, const QRect& place) {
  auto* label = new ShadowLabel(text, Qt::black, look::kLabelShadow, page);
  label->setObjectName(QString::fromUtf8(name));
  label->Place(place);
  return label;
}

std::string FileNameBytes(const QString& name) {
  return QFile::encodeName(name).toStdString();
}

// The system's words for an error number, in the language its locale gives.
QString SystemReason(int errorNumber) {
  return QString::fromLocal8Bit(std::strerror(errorNumber));
}

}  // namespace

void TMainFrm::BuildFilePage() {
  QWidget* page = FlatPanel3;
  dir = Placed(new FolderTree(page), "dir", tr("Folders"), QRect(16, 8, 201, 161));
  fil = Placed(new FileList(page), "fil", tr("Files"), QRect(16, 176, 201, 113));
  abcLine1 = Placed(new DashedLine(look::kSilver, page), "abcLine1", tr("Separator"),
                    QRect(216, 8, 17, 281));
  RxLabel1 = MakeCaption(page, "RxLabel1", tr("In File"), QRect(232, 8, 37, 16));
  InFileBox = MakeNameBox(page, "InFileBox", tr("Input file"), QRect(232, 24, 257, 22));
  RxLabel2 = MakeCaption(page, "RxLabel2", tr("Out File"), QRect(232, 56, 48, 16));
  OutFileBox = MakeNameBox(page, "OutFileBox", tr("Output file"), QRect(232, 72, 257, 22));
  RxLabel1->setBuddy(InFileBox);
  RxLabel2->setBuddy(OutFileBox);
  EncryptBtn = Placed(new FlatButton(tr("Encrypt"), page), "EncryptBtn", tr("Encrypt file"),
                      QRect(240, 168, 97, 25));
  DecryptBtn = Placed(new FlatButton(tr("Decrypt"), page), "DecryptBtn", tr("Decrypt file"),
                      QRect(392, 168, 97, 25));

  dir->SetChangeHandler(Guarded(&TMainFrm::dirChange));
  fil->SetChangeHandler(Guarded(&TMainFrm::filChange));
  OnClicks({{EncryptBtn, &TMainFrm::EncryptBtn1Click}, {DecryptBtn, &TMainFrm::DecryptBtn1Click}});
}

void TMainFrm::dirChange() {
  fil->PointAt(dir->SelectedFolder());
}

void TMainFrm::filChange() {
  const QString selected = fil->SelectedFile();
  InFileBox->setText(selected);
  OutFileBox->setText(ProposedOutName(selected, KindOfFile(selected)));
}

void TMainFrm::EncryptBtn1Click() {
  RunFileJobOnBoxes(jobs::Action::Encrypt, tr("Encrypting the file..."));
}

void TMainFrm::DecryptBtn1Click() {
  RunFileJobOnBoxes(jobs::Action::Decrypt, tr("Decrypting the file..."));
}

void TMainFrm::RunFileJobOnBoxes(jobs::Action action, const QString& progressLabel) {
  jobs::FileJob job;
  job.action = action;
  job.in = jobs::Endpoint::Named(FileNameBytes(InFileBox->text()));
  job.out = jobs::Endpoint::Named(FileNameBytes(OutFileBox->text()));
  // The window makes containers; decryption tells an age file by its header, and anything
  // else is a container, as it always was.
  job.format = action == jobs::Action::Encrypt ? jobs::Format::Container : jobs::Format::Detect;
  // age keys with the passphrase as typed, its UTF-8 text: no character set, and none of the
  // container's limits on its length beyond what the box itself takes. A container takes the
  // box's bytes.
  const jobs::JobPassphrase passphrase(Utf8Bytes(PasswordBox->text()), [this](const SecretBytes&) {
    return PassphraseBytes(*PasswordBox);
  });
  job.passphrase = &passphrase;
  job.cipher = algorithms_.SelectedIndex();
  job.options.baseFolder = FileNameBytes(fil->Folder());
  job.options.regularInOnly = true;  // a device typed as In would never end
  // A wrong cipher is found so that the window can offer the right one; only the user's Yes
  // chooses it.
  job.options.nameMatchingCipher = true;
  const std::optional<std::size_t> rightCipher = RunNamedCommand(
      [&](const ProgressCallback& progress, bool replaceExisting) {
        jobs::FileJob withProgress = job;
        withProgress.options.progress = progress;
        withProgress.options.replaceExisting = replaceExisting;
        return jobs::RunFileJob(withProgress);
      },
      progressLabel);
  if (rightCipher && OfferCipher(*rightCipher)) RunFileJobOnBoxes(action, progressLabel);
}

std::optional<std::size_t> TMainFrm::RunNamedCommand(const ReplacingCommand& command,
                                                     const QString& progressLabel) {
  FileCommandOutcome outcome;
  // An existing out file is replaced only once the user said so. The command itself finds
  // it, after it has tested the names, and again where it names the result, so a file that
  // appears while it runs is asked about too.
  bool replaceExisting = false;
  for (;;) {
    try {
      outcome = runner_.Run(
          [&](const ProgressCallback& progress) { return command(progress, replaceExisting); },
          progressLabel);
      break;
    } catch (const OperationCancelled& cancelled) {
      presenter_.ShowInformation(TranslatedError(cancelled));
      return std::nullopt;
    } catch (const OutputExists&) {
      if (replaceExisting ||
          !presenter_.AskYesNo(ReplaceQuestion(InListedFolder(OutFileBox->text())))) {
        return std::nullopt;
      }
      replaceExisting = true;
    }
  }

  // With the right passphrase and another cipher the question is whether to use that one.
  if (outcome.result == FileCommandResult::IncorrectPassphrase && outcome.cipher) {
    return outcome.cipher;
  }
  presenter_.ShowInformation(OutcomeText(outcome));
  const OutcomeFocus focus = FocusAfter(outcome.result);
  if (focus.box == FocusTarget::InFileBox) InFileBox->setFocus();
  if (focus.box == FocusTarget::OutFileBox) OutFileBox->setFocus();
  if (focus.selectOutText) OutFileBox->selectAll();
  return std::nullopt;
}

bool TMainFrm::OfferCipher(std::size_t cipher) {
  const QString right = QString::fromStdString(algorithms_.Item(cipher).text);
  const QString chosen = AlgorithmBox->currentText();
  if (!presenter_.AskYesNo(
          tr("The file was encrypted with %1, not %2. Decrypt it with %1?").arg(right, chosen))) {
    return false;
  }
  // The list shows the cipher the file is decrypted with, as if the user had chosen it.
  AlgorithmBox->setCurrentIndex(static_cast<int>(cipher));
  return algorithms_.SelectedIndex() == static_cast<int>(cipher);
}

QString TMainFrm::ReplaceQuestion(const QString& path) {
  return tr("%1 exists. Replace it?").arg(QDir::toNativeSeparators(path));
}

QString TMainFrm::InListedFolder(const QString& name) const {
  return QFile::decodeName(QByteArray::fromStdString(
      platform::ResolveAgainst(FileNameBytes(fil->Folder()), FileNameBytes(name))));
}

QString TMainFrm::OutcomeText(const FileCommandOutcome& outcome) const {
  const QString text = TranslatedCommandText(QString::fromStdString(outcome.message));
  QString name;
  if (outcome.result == FileCommandResult::CannotOpenIn) name = InFileBox->text();
  if (outcome.result == FileCommandResult::CannotOpenOut) name = OutFileBox->text();
  if (name.isEmpty()) return text;
  // The system's reason on a line of its own, as the command line gives it.
  if (outcome.systemError != 0) return text + u'\n' + SystemReason(outcome.systemError);
  // Refused without a system error: a folder, or an in file that is no regular file.
  const QFileInfo file(InListedFolder(name));
  if (file.isDir()) return text + u'\n' + SystemReason(EISDIR);
  if (file.exists() && !file.isFile()) return text + u'\n' + tr("Not a regular file");
  return text;
}

// A file dropped on the window: the file page shows its folder with the file selected, as
// if the user had picked it there.
void TMainFrm::ShowFileAt(const QString& path) {
  abcShapeButton5Click();
  const QFileInfo dropped(path);
  const QString folder = dropped.isDir() ? FolderForm(path) : FolderForm(dropped.absolutePath());
  dir->RevealFolder(folder);
  fil->PointAt(dropped.isDir() ? folder : dropped.absoluteFilePath());
}

}  // namespace norvane
