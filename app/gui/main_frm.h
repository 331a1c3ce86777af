#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/commands/algorithm_list.h"
#include "app/commands/file_commands.h"
#include "app/commands/text_commands.h"
#include "app/gui/command_runner.h"
#include "app/gui/message_presenter.h"
#include "app/jobs/file_job.h"
#include "crypto/blockcipher.h"

class QAbstractButton;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QMimeData;
class QPushButton;

namespace norvane {

class DashedLine;
class FileList;
class FlatPanel;
class FolderTree;
class LinesBox;
class PassphraseBox;
class PictureButton;
class PictureView;
class ShadowLabel;
class StrengthBar;
class TForm1;
class TitleStrip;

// The main window: a frameless, skinned 500 x 380 panel with the algorithm and passphrase
// boxes, a text page and a file page. It owns one instance of every cipher component. Each
// handler runs inside the error report's guard; the commands themselves live in
// app/commands and run here only by being called.
class TMainFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainFrm(MessagePresenter& presenter);
  ~TMainFrm() override;

  // The About window that the About button shows; it is created after this window.
  void SetAboutWindow(TForm1* form);

  // Shows the file page with the file selected and its output name proposed, as when the
  // file is dropped on the window. A missing file is reported and changes nothing.
  void OpenFile(const QString& path);

  // What the window asks before it replaces the file at path: "FILE exists. Replace it?"
  static QString ReplaceQuestion(const QString& path);

  const AlgorithmList& Algorithms() const { return algorithms_; }
  CommandRunner& Runner() { return runner_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Catches files dropped on the boxes, which would otherwise take them as text.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using TextCommand = void (*)(const TextLines&, std::string_view, TNrv_blockcipher&, TextLines&);

  void BuildFrame();
  void BuildTextPage();
  void BuildFilePage();
  void SetTabOrder();
  void AcceptFileDrops();
  using Handler = void (TMainFrm::*)();
  // A handler wrapped in the error report's guard.
  std::function<void()> Guarded(Handler handler);
  void OnClicks(std::initializer_list<std::pair<QAbstractButton*, Handler>> handlers);
  // The error for a name typed into the Algorithm box that is none of the list's.
  QString UnknownAlgorithmText() const;

  void FormCreate();
  void abcShapeButton1Click();
  void abcShapeButton2Click();
  void abcShapeButton3Click();
  void abcShapeButton4Click();
  void abcShapeButton5Click();
  void ShowPage(bool filePage);
  void GeneratePassphraseClick();

  void EncryptStrBtn1Click();
  void DecryptStrBtn1Click();
  void RunTextCommand(TextCommand command);
  void FlatSpeedButton1Click();
  void FlatSpeedButton2Click();
  void FlatSpeedButton3Click();
  void FlatSpeedButton4Click();
  void StringsM1Change();
  static QString LinesCaption(int count);
  QFileDialog& OpenDialog();
  QFileDialog& SaveDialog();

  void dirChange();
  void filChange();
  void EncryptBtn1Click();
  void DecryptBtn1Click();
  // The job on the names in the In and Out boxes, with the passphrase and cipher shown.
  void RunFileJobOnBoxes(jobs::Action action, const QString& progressLabel);
  // A command on the named files, told whether it may replace an existing out file.
  using ReplacingCommand =
      std::function<FileCommandOutcome(const ProgressCallback& progress, bool replaceExisting)>;
  // Runs a command on the named files through the runner, asks before it replaces an existing
  // out file, and shows how it ended. After the right passphrase with a wrong cipher it shows
  // nothing and gives back the cipher that would open the file.
  std::optional<std::size_t> RunNamedCommand(const ReplacingCommand& command,
                                             const QString& progressLabel);
  // Asks whether to decrypt with the cipher that made the file, and chooses it if so.
  bool OfferCipher(std::size_t cipher);
  // A name typed into a box, as the path it designates: relative to the listed folder.
  QString InListedFolder(const QString& name) const;
  // The outcome's message as shown, with the system's reason when a file would not open.
  QString OutcomeText(const FileCommandOutcome& outcome) const;
  void ShowFileAt(const QString& path);
  static std::optional<QString> DroppedPath(const QMimeData* data);

  MessagePresenter& presenter_;
  std::vector<std::unique_ptr<TNrv_blockcipher>> components_;
  AlgorithmList algorithms_;
  CommandRunner runner_;
  TForm1* form1_ = nullptr;
  QPixmap skin_;

  TitleStrip* abcFrame1 = nullptr;
  ShadowLabel* RxLabel3 = nullptr;
  QWidget* FlatPanel1 = nullptr;
  PictureButton* abcShapeButton1 = nullptr;
  PictureButton* abcShapeButton2 = nullptr;
  PictureButton* abcShapeButton3 = nullptr;
  PictureButton* abcShapeButton4 = nullptr;
  PictureButton* abcShapeButton5 = nullptr;
  PictureView* Image1 = nullptr;
  PictureView* Image2 = nullptr;
  ShadowLabel* AlgorithmL = nullptr;
  QComboBox* AlgorithmBox = nullptr;
  ShadowLabel* PasswordL = nullptr;
  PassphraseBox* PasswordBox = nullptr;
  StrengthBar* PasswordStrength = nullptr;
  FlatPanel* FlatPanel2 = nullptr;
  FlatPanel* FlatPanel3 = nullptr;

  LinesBox* StringsM1 = nullptr;
  LinesBox* StringsM2 = nullptr;
  PictureButton* FlatSpeedButton1 = nullptr;
  PictureButton* FlatSpeedButton2 = nullptr;
  PictureButton* FlatSpeedButton3 = nullptr;
  PictureButton* FlatSpeedButton4 = nullptr;
  QPushButton* EncryptStrBtn = nullptr;
  QPushButton* DecryptStrBtn = nullptr;
  ShadowLabel* LinesL = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;

  FolderTree* dir = nullptr;
  FileList* fil = nullptr;
  DashedLine* abcLine1 = nullptr;
  ShadowLabel* RxLabel1 = nullptr;
  QLineEdit* InFileBox = nullptr;
  ShadowLabel* RxLabel2 = nullptr;
  QLineEdit* OutFileBox = nullptr;
  QPushButton* EncryptBtn = nullptr;
  QPushButton* DecryptBtn = nullptr;
};

}  // namespace norvane
