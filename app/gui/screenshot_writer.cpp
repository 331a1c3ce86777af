// Draws the screenshots of docs/: the two pages, the About window, the message boxes, the
// question before a file is replaced and the passphrase's strength in words, in English and
// in German, from the real window. Run it on an X server so that the fonts are
// the desktop's, for instance:
//   xvfb-run -a -s "-screen 0 1024x768x24" norvane_screenshots docs
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <memory>

#include "app/gui/application_setup.h"
#include "app/gui/command_texts.h"
#include "app/gui/error_report.h"
#include "app/gui/form1.h"
#include "app/gui/generated_passphrase_dialog.h"
#include "app/gui/main_frm.h"
#include "app/gui/message_presenter.h"
#include "app/gui/window_language.h"

namespace norvane {
namespace {

class SilentPresenter : public MessagePresenter {
 public:
  void ShowError(const QString&) override {}
  void ShowInformation(const QString&) override {}
  bool AskYesNo(const QString&) override { return false; }
};

struct Sample {
  const char* suffix;  // of the file names
  QLocale locale;
  QString documents;
  QStringList files;
  QStringList folders;
  QString chosen;
  QString lines;
};

// The window on black, with a margin, as it stands on a bare X server.
QImage OnBlack(QWidget& window) {
  QImage shot(window.size() + QSize(20, 20), QImage::Format_RGB32);
  shot.fill(Qt::black);
  QPainter painter(&shot);
  painter.drawPixmap(10, 10, window.grab());
  return shot;
}

// The window and the tooltip shown over it, where they stand, on black with a margin.
QImage WithTooltip(QWidget& window) {
  QRect area = window.frameGeometry();
  QWidget* shownTip = nullptr;
  for (QWidget* tip : QApplication::topLevelWidgets()) {
    if (tip->isVisible() && tip->inherits("QTipLabel")) shownTip = tip;
  }
  if (shownTip != nullptr) area |= shownTip->frameGeometry();
  area.adjust(-10, -10, 10, 10);
  QImage shot(area.size(), QImage::Format_RGB32);
  shot.fill(Qt::black);
  QPainter painter(&shot);
  painter.drawPixmap(window.pos() - area.topLeft(), window.grab());
  if (shownTip != nullptr) painter.drawPixmap(shownTip->pos() - area.topLeft(), shownTip->grab());
  return shot;
}

bool Save(const QImage& image, const QString& folder, const QString& name) {
  const QString path = QDir(folder).filePath(name);
  if (!image.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

QImage Shown(QWidget& widget) {
  widget.show();
  (void)QTest::qWaitForWindowExposed(&widget);
  QTest::qWait(100);
  return widget.grab().toImage();
}

bool Draw(const Sample& sample, const QString& home, const QString& out) {
  QDir(home).removeRecursively();
  const WindowLanguage language{sample.locale};
  const QString documents = home + u'/' + sample.documents;
  QDir().mkpath(documents);
  for (const QString& folder : sample.folders) QDir().mkpath(home + u'/' + folder);
  for (const QString& file : sample.files) {
    QFile f(documents + u'/' + file);
    if (!f.open(QIODevice::WriteOnly)) return false;
  }

  SilentPresenter presenter;
  TMainFrm window(presenter);
  TForm1 about(&window);
  window.SetAboutWindow(&about);
  window.move(10, 10);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;

  window.findChild<QPlainTextEdit*>("StringsM1")->setPlainText(sample.lines);
  window.findChild<QLineEdit*>("PasswordBox")->setText("correct horse");
  window.findChild<QPushButton*>("EncryptStrBtn")->click();
  window.findChild<QWidget*>("StringsM1")->setFocus();
  QTest::qWait(100);
  bool ok = Save(OnBlack(window), out, QStringLiteral("text-page%1.png").arg(sample.suffix));

  window.OpenFile(documents + u'/' + sample.chosen);
  window.findChild<QWidget*>("fil")->setFocus();
  QTest::qWait(100);
  ok = Save(OnBlack(window), out, QStringLiteral("file-page%1.png").arg(sample.suffix)) && ok;

  // A picture button reached with Tab shows its focus ring.
  window.findChild<QWidget*>("abcShapeButton4")->setFocus(Qt::TabFocusReason);
  QTest::qWait(100);
  ok = Save(OnBlack(window), out, QStringLiteral("keyboard-focus%1.png").arg(sample.suffix)) && ok;

  // The dialog of a generated passphrase, with a made-up one for the picture.
  GeneratedPassphraseDialog generated(QStringLiteral("k7#Vq!2mZ@x9&Lp4*Rw8"), &window);
  ok = Save(Shown(generated), out, QStringLiteral("passphrase-dialog%1.png").arg(sample.suffix)) &&
       ok;
  generated.hide();

  about.ShowAbout();
  ok = Save(Shown(about), out, QStringLiteral("about%1.png").arg(sample.suffix)) && ok;
  about.hide();

  // The longest information text and an error with a file name in it.
  auto information = MakeInformationBox(
      TranslatedCommandText("The out filename must be different from the in filename"));
  ok = Save(Shown(*information), out, QStringLiteral("message%1.png").arg(sample.suffix)) && ok;
  information->hide();
  auto error = MakeErrorBox(ErrorReportText(TranslatedError(
      Exception(ErrorCode::CannotOpenFile, {(documents + "/missing.txt").toStdString()}))));
  ok = Save(Shown(*error), out, QStringLiteral("error%1.png").arg(sample.suffix)) && ok;
  error->hide();
  auto question = MakeQuestionBox(TMainFrm::ReplaceQuestion(documents + u'/' + sample.chosen));
  ok = Save(Shown(*question), out, QStringLiteral("replace-question%1.png").arg(sample.suffix)) &&
       ok;
  question->hide();

  // The strength in words, as the passphrase box shows it while it has the focus, for a
  // passphrase that holds out longer than words for years go.
  window.findChild<QLineEdit*>("PasswordBox")->setText("k7#Vq!2mZ@x9&Lp4*Rw8uE3$tY6^nB1%");
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) std::fprintf(stderr, "the window stays inactive\n");
  window.findChild<QWidget*>("PasswordBox")->setFocus();
  QTest::qWait(300);
  ok = Save(WithTooltip(window), out, QStringLiteral("strength-text%1.png").arg(sample.suffix)) &&
       ok;
  return ok;
}

}  // namespace
}  // namespace norvane

int main(int argc, char* argv[]) {
  // The home folder of the pictures, made for them and removed again: the tree shows it as
  // its second start place, and the name boxes show its path.
  const QString home = QStringLiteral("/tmp/home/anna");
  if (QFileInfo::exists(home)) {
    std::fprintf(stderr, "%s is in the way\n", qPrintable(home));
    return 1;
  }
  qputenv("HOME", QFile::encodeName(home));
  QApplication application(argc, argv);
  norvane::SetUpApplication(application);
  if (argc != 2) {
    std::fprintf(stderr, "usage: norvane_screenshots FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const norvane::Sample english{
      "",
      QLocale(QLocale::English, QLocale::UnitedStates),
      "Documents",
      {"budget-2024.ods", "holiday.jpg", "letter.txt", "report.pdf", "shopping-list.txt"},
      {"Music", "Pictures"},
      "report.pdf",
      "Meet at the old mill at noon.\nBring the map and the second key.\nBurn this note."};
  const norvane::Sample german{
      "-de",
      QLocale(QLocale::German, QLocale::Germany),
      "Dokumente",
      {"Bericht.pdf", "Brief.txt", "Einkaufsliste.txt", QStringLiteral("Haushalt-2024.ods"),
       "Urlaub.jpg"},
      {"Bilder", "Musik"},
      "Bericht.pdf",
      QStringLiteral("Treffen um zw\u00f6lf an der alten M\u00fchle.\nBring die Karte und den "
                     "zweiten Schl\u00fcssel mit.\nVerbrenne diese Notiz.")};
  const bool ok = norvane::Draw(english, home, out) && norvane::Draw(german, home, out);
  QDir(QStringLiteral("/tmp/home")).removeRecursively();
  return ok ? 0 : 1;
}
