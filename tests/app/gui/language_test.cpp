#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "app/age/age_commands.h"
#include "app/age/primitives.h"
#include "app/commands/charset.h"
#include "app/commands/errors.h"
#include "app/commands/file_commands.h"
#include "app/commands/text_commands.h"
#include "app/commands/text_files.h"
#include "app/gui/command_texts.h"
#include "app/gui/flat_button.h"
#include "app/gui/generated_passphrase_dialog.h"
#include "app/gui/message_presenter.h"
#include "app/gui/strength_bar.h"
#include "app/gui/text_boxes.h"
#include "app/gui/window_language.h"
#include "crypto/cipher_list.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

// Every text a window shows or tells a screen reader, by control and kind.
using Texts = std::map<std::pair<QString, QString>, QString>;

void Collect(QWidget* window, Texts& texts) {
  const auto add = [&texts](const QWidget* widget, const char* kind, const QString& text) {
    if (!text.isEmpty()) texts[{widget->objectName(), QString::fromUtf8(kind)}] = text;
  };
  add(window, "title", window->windowTitle());
  add(window, "name", window->accessibleName());
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (widget->window() != window || widget->objectName().isEmpty()) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) add(widget, "text", label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(widget, "text", button->text());
    add(widget, "tooltip", widget->toolTip());
    add(widget, "name", widget->accessibleName());
  }
}

Texts WindowTexts() {
  RecordingPresenter presenter;
  TMainFrm window(presenter);
  TForm1 about(&window);
  Texts texts;
  Collect(&window, texts);
  Collect(&about, texts);
  // The start places of the folder tree: the root and the home folder.
  if (auto* tree = window.findChild<QTreeWidget*>("dir")) {
    texts[{"dir", "home node"}] = tree->topLevelItem(1)->text(0);
  }
  texts[{"PasswordBox", "limit"}] = PassphraseBox::LimitText(32);
  texts[{"PasswordBox", "generate"}] = PassphraseBox::GenerateText();
  // The strength bar's words for every class and kind of time.
  for (const StrengthClass strength :
       {StrengthClass::Weak, StrengthClass::Fair, StrengthClass::Good, StrengthClass::Strong}) {
    texts[{"PasswordStrength", StrengthClassName(strength).data()}] =
        StrengthBar::ClassText(strength);
  }
  for (const double seconds :
       {0.5, 1.0, 5.0, 60.0, 300.0, 3600.0, 7200.0, 86400.0, 172800.0, kSecondsPerYear,
        2 * kSecondsPerYear, 4.5e3 * kSecondsPerYear, 2e6 * kSecondsPerYear, 3e9 * kSecondsPerYear,
        2e15 * kSecondsPerYear}) {
    texts[{"PasswordStrength", QString::number(seconds)}] = StrengthBar::DurationText(seconds);
  }
  GeneratedPassphraseDialog generated("x", &window);
  Collect(&generated, texts);
  texts.erase({"GeneratedPassphrase", "text"});  // the passphrase itself
  texts[{"information box", "title"}] = MakeInformationBox("x")->windowTitle();
  return texts;
}

// Names, addresses and words that German shares with English.
bool SameInEveryLanguage(const QString& text) {
  static const std::set<QString> kept = {"Norvane",
                                         "Norvane v1.2",
                                         "Norvane Team",
                                         "www.example.org",
                                         "https://www.example.org/",
                                         "mail@example.org",
                                         "mailto:norvane@example.org",
                                         "Autor:",
                                         "Passphrase"};
  return kept.count(text) > 0;
}

TEST(WindowLanguage, GermanLeavesNoEnglishTextInTheWindow) {
  const Texts english = WindowTexts();
  const WindowLanguage german{QLocale(QLocale::German, QLocale::Germany)};
  ASSERT_TRUE(german.Translated());
  const Texts translated = WindowTexts();

  ASSERT_EQ(translated.size(), english.size());
  for (const auto& [place, text] : english) {
    const std::string where = (place.first + u' ' + place.second).toStdString();
    ASSERT_TRUE(translated.count(place)) << where;
    if (SameInEveryLanguage(text)) continue;
    EXPECT_NE(translated.at(place), text) << where << " is still English";
  }
  EXPECT_EQ(translated.at({"LinesL", "text"}), "Zeilen: 0");
  EXPECT_EQ(translated.at({"EncryptBtn", "text"}), QStringLiteral("Verschl\u00fcsseln"));
  // Key names follow the language too.
  EXPECT_EQ(translated.at({"abcShapeButton1", "tooltip"}),
            QStringLiteral("Schlie\u00dfen (Strg+Q, Alt+F4)"));
}

TEST(WindowLanguage, EnglishAndUntranslatedLanguagesKeepTheEnglishTexts) {
  const Texts english = WindowTexts();
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::Japanese, QLocale::Japan)}) {
    const WindowLanguage language{locale};
    EXPECT_FALSE(language.Translated()) << locale.name().toStdString();
    EXPECT_EQ(WindowTexts(), english) << locale.name().toStdString();
  }
  EXPECT_EQ(english.at({"LinesL", "text"}), "Lines: 0");
  EXPECT_EQ(english.at({"abcShapeButton1", "tooltip"}), "Close (Ctrl+Q, Alt+F4)");
}

TEST(WindowLanguage, FrenchIsShippedToo) {
  const WindowLanguage french{QLocale(QLocale::French, QLocale::France)};
  ASSERT_TRUE(french.Translated());
  const Texts texts = WindowTexts();
  EXPECT_EQ(texts.at({"EncryptBtn", "text"}), "Chiffrer");
  // French keeps the space before its colon, and never breaks a line there.
  EXPECT_EQ(texts.at({"LinesL", "text"}), QStringLiteral("Lignes\u00a0: 0"));
  EXPECT_EQ(QCoreApplication::translate("norvane::TMainFrm", "%1 exists. Replace it?"),
            QStringLiteral("%1 existe d\u00e9j\u00e0. Le remplacer\u00a0?"));
}

class GermanWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    german_ = std::make_unique<WindowLanguage>(QLocale(QLocale::German, QLocale::Germany));
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    german_.reset();
  }
  std::unique_ptr<WindowLanguage> german_;
};

// Qt's own dialog speaks the window's language as well.
TEST_F(GermanWindowTest, TheOpenDialogIsGerman) {
  QStringList buttons;
  QString title;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      title = dialog->windowTitle();
      for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
        buttons << button->text();
      }
      dialog->reject();
    }
  });
  Click("FlatSpeedButton3");
  EXPECT_EQ(title, QStringLiteral("\u00d6ffnen"));
  EXPECT_TRUE(buttons.contains("Abbrechen")) << buttons.join(u',').toStdString();
}

TEST_F(GermanWindowTest, CommandMessagesReachTheUserInGerman) {
  ShowFilePage();
  Click("EncryptBtn");
  EXPECT_EQ(presenter_.information,
            std::vector<QString>({"Bitte geben Sie den Namen der Eingabedatei ein"}));
  // The cipher that would open the file is named in German too.
  ScratchFolder folder;
  folder.Write("plain", "text");
  auto* algorithms = Find<QComboBox>("AlgorithmBox");
  algorithms->setCurrentIndex(algorithms->findText("IDEA"));
  SetText("InFileBox", folder.File("plain"));
  SetText("OutFileBox", folder.File("sealed"));
  Click("EncryptBtn");
  algorithms->setCurrentIndex(0);
  SetText("InFileBox", folder.File("sealed"));
  SetText("OutFileBox", folder.File("back"));
  Click("DecryptBtn");
  EXPECT_EQ(
      presenter_.questions,
      std::vector<QString>({QStringLiteral("Die Datei wurde mit IDEA verschl\u00fcsselt, "
                                           "nicht mit Blowfish. Mit IDEA entschl\u00fcsseln?")}));
  // Replacing a file asks first, in German too.
  SetText("InFileBox", folder.File("plain"));
  SetText("OutFileBox", folder.File("sealed"));
  Click("EncryptBtn");
  EXPECT_EQ(presenter_.questions.back(), folder.File("sealed") + " ist schon vorhanden. Ersetzen?");
  Click("abcShapeButton4");
  SetText("StringsM1", "AAAAA");
  Click("DecryptStrBtn");
  EXPECT_EQ(presenter_.errors,
            std::vector<QString>({QStringLiteral("Base64: Ung\u00fcltiges Zeichenkettenformat.")}));
}

// Columns of a focused button's picture where its caption has pixels: the caption is drawn in
// black and grey; the ring, the frame and the face are not grey.
std::vector<int> CaptionColumnsNearTheRing(QPushButton& button) {
  button.setFocus();
  const QImage shown = button.grab().toImage();
  // The ring is two pixels in; the caption keeps a pixel clear of it on either side.
  const int ringLeft = 2;
  const int ringRight = shown.width() - 3;
  std::vector<int> touched;
  for (int x : {0, 1, ringLeft, ringLeft + 1, ringRight - 1, ringRight, shown.width() - 1}) {
    for (int y = 0; y < shown.height(); ++y) {
      const QColor c = shown.pixelColor(x, y);
      if (std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16 &&
          c.red() < 0xA0) {
        touched.push_back(x);
        break;
      }
    }
  }
  return touched;
}

// A long caption, as German ones are, stays inside the dotted focus ring rather than running
// across it: the window's own buttons, and one whose caption is far too long for it.
TEST_F(GermanWindowTest, ButtonCaptionsStayInsideTheirFocusRing) {
  for (const char* name : {"EncryptBtn", "DecryptBtn", "EncryptStrBtn", "DecryptStrBtn"}) {
    auto* button = Find<QPushButton>(name);
    (std::string(name).ends_with("StrBtn") ? Click("abcShapeButton4") : ShowFilePage());
    EXPECT_EQ(CaptionColumnsNearTheRing(*button), std::vector<int>()) << name;
  }
  FlatButton longer(QStringLiteral("Entschl\u00fcsselungen"), window_.get());
  longer.setFont(window_->font());
  longer.setGeometry(QRect(0, 0, 89, 25));
  longer.show();
  EXPECT_EQ(CaptionColumnsNearTheRing(longer), std::vector<int>());
}

// The message of what the call throws.
QString MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
  ADD_FAILURE() << "nothing thrown";
  return {};
}

struct Message {
  QString english;
  QStringList carried;  // names and numbers the translation has to keep
};

// The message decrypting an age file of these bytes fails with, as the window decrypts it.
QString AgeMessage(const QByteArray& bytes) {
  const ScratchFolder folder;
  folder.Write("in.age", bytes);
  return MessageOf([&] {
    age::DecryptAgeFileCommand(folder.File("in.age").toStdString(),
                               folder.File("out").toStdString(), "p");
  });
}

// An age file with the passphrase "p", as age writes it.
QByteArray SealedAge(const QByteArray& plain, bool armor) {
  const ScratchFolder folder;
  folder.Write("plain", plain);
  age::AgeCommandOptions options;
  options.workFactor = 2;
  options.armor = armor;
  EXPECT_EQ(age::EncryptAgeFileCommand(folder.File("plain").toStdString(),
                                       folder.File("sealed").toStdString(), "p", options)
                .result,
            FileCommandResult::Encrypted);
  return folder.Read("sealed");
}

// What the window can meet opening an age file: headers damaged one way each, a real file
// cut short, lengthened or altered, and its armor broken.
void AddAgeMessages(std::vector<Message>& messages) {
  const QByteArray version = "age-encryption.org/v1\n";
  const QByteArray salt(22, 'A');
  const QByteArray key(43, 'A');
  const QByteArray mac = "--- " + key + "\n";
  const QByteArray passphrase = "-> scrypt " + salt + " 2\n" + key + "\n";
  QByteArray longLines = version;
  for (int i = 0; i < 20; ++i) longLines += "-> " + QByteArray(60000, 'x') + "\n\n";
  for (const QByteArray& file : {
           QByteArray("age-encryption.org/v2\n") + passphrase + mac,
           version + "-> scrypt  2\n" + key + "\n" + mac,
           version + "-> " + QByteArray(70000, 'x') + "\n",
           version + passphrase,
           longLines,
           version + "-> x\n" + QByteArray(65, 'A') + "\n" + mac,
           version + "-> x\nA\n" + mac,
           version + passphrase + "--- x\n",
           version + "hello\n" + mac,
           version + mac,
           version + "-> X25519 " + key + "\n" + key + "\n" + mac,
           version + passphrase + "-> x\n\n" + mac,
           version + "-> scrypt " + salt + "\n" + key + "\n" + mac,
           version + "-> scrypt x 2\n" + key + "\n" + mac,
           version + "-> scrypt " + salt + " 02\n" + key + "\n" + mac,
           version + "-> scrypt " + salt + " 2\nAAAA\n" + mac,
       }) {
    messages.push_back({AgeMessage(file), {}});
  }
  const QByteArray tooMuchWork = version + "-> scrypt " + salt + " 30\n" + key + "\n" + mac;
  messages.push_back(
      {AgeMessage(tooMuchWork), {"30", QString::number(age::kDefaultMaxWorkFactor)}});
  const std::uint8_t scryptSalt[16] = {};
  messages.push_back(
      {MessageOf([&] { static_cast<void>(age::Scrypt("p", scryptSalt, 63)); }), {"63"}});
  // Only a broken system makes this one.
  messages.push_back({"The cryptographic library could not start", {}});

  // Two full chunks of 64 KiB, each sealed with a tag of 16 bytes, after the header and nonce.
  constexpr qsizetype kChunk = 65536 + 16;
  const QByteArray sealed = SealedAge(QByteArray(2 * 65536, 'c'), false);
  const qsizetype macAt = sealed.indexOf("\n--- ") + 5;
  const qsizetype firstChunk = sealed.indexOf('\n', macAt) + 1 + 16;
  QByteArray otherMac = sealed;
  otherMac[macAt] = otherMac[macAt] == 'A' ? 'B' : 'A';
  QByteArray otherChunk = sealed;
  otherChunk[firstChunk + kChunk + 100] =
      static_cast<char>(otherChunk[firstChunk + kChunk + 100] ^ 1);
  for (const QByteArray& file : {
           otherMac,
           sealed.left(firstChunk - 8),
           sealed.left(firstChunk),
           sealed + QByteArray(16, '\0'),
           sealed.left(firstChunk + kChunk + 10),
           sealed.left(firstChunk + kChunk),
           sealed + QByteArray(20, '\0'),
       }) {
    messages.push_back({AgeMessage(file), {}});
  }
  messages.push_back({AgeMessage(otherChunk), {"2"}});

  const QByteArray armored = SealedAge("text", true);
  const QByteArrayList lines = armored.split('\n');
  const auto edited = [&lines](const std::function<void(QByteArrayList&)>& edit) {
    QByteArrayList copy = lines;
    edit(copy);
    return copy.join('\n');
  };
  const QByteArray notAge = "hello\n";
  for (const QByteArray& file : {
           lines.front() + "\n" + notAge.toBase64() + "\n" + lines[lines.size() - 2] + "\n",
           edited([](QByteArrayList& l) { l[0] += "x"; }),
           armored + "junk\n",
           armored.left(armored.indexOf("-----END")),
           edited([](QByteArrayList& l) { l[1] += "AAAA"; }),
           lines.front() + "\n" + lines[lines.size() - 2] + "\n",
           edited([](QByteArrayList& l) { l[1].insert(32, '\n'); }),
           edited([](QByteArrayList& l) { l[1] += "\n"; }),
           edited([](QByteArrayList& l) { l[1][0] = '*'; }),
       }) {
    messages.push_back({AgeMessage(file), {}});
  }
}

// The texts as the commands make them, not as this test would spell them.
std::vector<Message> CommandMessages() {
  std::vector<Message> messages;
  for (int r = 0; r <= static_cast<int>(FileCommandResult::IncorrectPassphrase); ++r) {
    const std::string_view text = FileCommandMessage(static_cast<FileCommandResult>(r));
    messages.push_back({QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), {}});
  }
  for (int error : {ENOENT, ENAMETOOLONG, EMFILE, EACCES, ENOSPC}) {
    messages.push_back({InOutError::FromSystemError(error).what(), {}});
  }
  messages.push_back({InOutError::FromSystemError(EIO).what(), {QString::number(EIO)}});
  messages.push_back({InOutError::ReadBeyondEndOfFile().what(), {}});
  messages.push_back({ListIndexError(-1).what(), {"(-1)"}});
  messages.push_back({OperationCancelled().what(), {}});
  const std::string missing = "/nonexistent folder/%2 notes.txt";
  messages.push_back(
      {MessageOf([&] { LoadTextFile(missing); }), {QString::fromStdString(missing)}});
  messages.push_back(
      {MessageOf([&] { SaveTextFile(missing, {}); }), {QString::fromStdString(missing)}});
  auto cipher = std::move(CreateCipherComponents().front());
  const QString cipherName = QString::fromStdString(cipher->Algorithm());
  messages.push_back({MessageOf([&] {
                        unsigned char block[16] = {};
                        cipher->EncryptECB(block, block);
                      }),
                      {cipherName}});
  messages.push_back({MessageOf([&] { cipher->Init("k", 7); }), {cipherName, "7"}});
  messages.push_back({MessageOf([&] {
                        TextLines out;
                        DecryptLines({"AAAAA"}, "p", *cipher, out);
                      }),
                      {"Base64"}});
  messages.push_back({MessageOf([] { DisplayUtf8ToBytes("a\xE4\xB8\x80", 3); }), {"3", "U+4E00"}});
  messages.push_back({MessageOf([] { DisplayUtf8ToBytes("\xFF", 4); }), {"4"}});
  messages.push_back({MessageOf([] { PassphraseUtf8ToBytes(std::string(33, 'p')); }), {"32"}});
  messages.push_back({MessageOf([] { PassphraseUtf8ToBytes("ab\xE4\xB8\x80"); }), {"3"}});
  messages.push_back({MessageOf([] { PassphraseUtf8ToBytes("\xFF"); }), {}});
  AddAgeMessages(messages);
  return messages;
}

TEST(CommandTexts, StayEnglishByteForByteWithoutATranslation) {
  for (const Message& message : CommandMessages()) {
    EXPECT_EQ(TranslatedCommandText(message.english), message.english)
        << message.english.toStdString();
  }
  EXPECT_EQ(TranslatedCommandText("A text no command has"), "A text no command has");
}

TEST(CommandTexts, EveryCommandMessageHasAGermanTranslationKeepingItsNamesAndNumbers) {
  const WindowLanguage german{QLocale(QLocale::German, QLocale::Germany)};
  for (const Message& message : CommandMessages()) {
    const QString translated = TranslatedCommandText(message.english);
    EXPECT_NE(translated, message.english) << message.english.toStdString();
    for (const QString& kept : message.carried) {
      EXPECT_TRUE(translated.contains(kept))
          << translated.toStdString() << " lost " << kept.toStdString();
    }
  }
  EXPECT_EQ(TranslatedCommandText("A text no command has"), "A text no command has");
}

}  // namespace
}  // namespace norvane::test
