#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/commands/charset.h"
#include "app/commands/text_commands.h"
#include "crypto/cipher_list.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

class TextPageTest : public WindowTest {
 protected:
  QStringList Lines(const char* box) {
    QStringList lines = Text(box).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
  }

  // Accepts the next file dialog with the given name as soon as it is open.
  void AnswerNextDialog(const QString& fileName) {
    QTimer::singleShot(0, [fileName] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog != nullptr && dialog->isVisible()) {
          dialog->selectFile(fileName);
          static_cast<QDialog*>(dialog)->accept();  // as pressing its Open or Save button
        }
      }
    });
  }
};

TEST_F(TextPageTest, EncryptAndDecryptLinesThroughTheButtons) {
  // Characters beyond ASCII, an empty line, and a line far wider than the box.
  const QString passphrase = QStringLiteral("pässwörd");
  const QStringList plain = {QStringLiteral("Grüße, €100"), QString(), QString(5000, u'w'),
                             QStringLiteral("last")};
  SetText("PasswordBox", passphrase);
  SetText("StringsM1", plain.join(u'\n'));
  Click("EncryptStrBtn");
  ASSERT_TRUE(presenter_.errors.empty()) << presenter_.errors.front().toStdString();

  // The window hands the commands the lines' and the passphrase's 8-bit bytes.
  TextLines plainBytes;
  for (const QString& line : plain) {
    plainBytes.push_back(DisplayUtf8ToBytes(line.toStdString(), 1));
  }
  TextLines expected;
  EncryptLines(plainBytes, PassphraseUtf8ToBytes(passphrase.toStdString()).View(),
               *CreateCipherComponents().front(), expected);
  QStringList expectedLines;
  for (const std::string& line : expected) expectedLines << QString::fromStdString(line);
  EXPECT_EQ(Lines("StringsM2"), expectedLines);
  EXPECT_EQ(expectedLines[1], "");

  Click("FlatSpeedButton2");
  Click("DecryptStrBtn");
  EXPECT_TRUE(presenter_.errors.empty());
  EXPECT_EQ(Lines("StringsM2"), plain);
}

TEST_F(TextPageTest, DecryptStopsAtABadLineAndKeepsTheLinesBefore) {
  SetText("StringsM1", "AAAA\nAAAAA\nAAAA");
  Click("DecryptStrBtn");
  ASSERT_EQ(presenter_.errors.size(), 1u);
  EXPECT_EQ(presenter_.errors[0], "Base64: Incorrect string format.");
  EXPECT_EQ(Lines("StringsM2").size(), 1);
}

TEST_F(TextPageTest, AWrongPassphraseGivesOtherBytesOnTheSameNumberOfLines) {
  QStringList lines;
  for (int i = 0; i < 40; ++i) lines << QStringLiteral("line number %1 of the text").arg(i);
  SetText("PasswordBox", "right");
  SetText("StringsM1", lines.join(u'\n'));
  Click("EncryptStrBtn");
  Click("FlatSpeedButton2");
  SetText("PasswordBox", "wrong");
  Click("DecryptStrBtn");
  EXPECT_TRUE(presenter_.errors.empty());
  // Garbled bytes include line breaks and zeros; they show as pictures, not as new lines.
  const QString garbled = Text("StringsM2");
  EXPECT_TRUE(garbled.contains(QChar(0x240A)) || garbled.contains(QChar(0x240D)));
  EXPECT_EQ(Lines("StringsM2").size(), lines.size());
  EXPECT_NE(Lines("StringsM2"), lines);
}

TEST_F(TextPageTest, CopyButtonsCopyTheLinesWithABreakAfterTheLast) {
  SetText("StringsM1", "a\nb");
  Click("FlatSpeedButton1");
  EXPECT_EQ(Text("StringsM2"), "a\nb\n");
  EXPECT_EQ(Text("StringsM1"), "a\nb");
  SetText("StringsM1", "other");
  Click("FlatSpeedButton2");
  EXPECT_EQ(Text("StringsM1"), "a\nb\n");
  EXPECT_EQ(Find<QLabel>("LinesL")->text(), "Lines: 2");
}

TEST_F(TextPageTest, LineCounterFollowsEveryChange) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"", "Lines: 0"},   {"a", "Lines: 1"},    {"a\n", "Lines: 1"},
      {"\n", "Lines: 1"}, {"a\nb", "Lines: 2"}, {"a\r\nb\rc\n\n", "Lines: 4"},
  };
  for (const auto& [text, caption] : cases) {
    SetText("StringsM1", text);
    EXPECT_EQ(Find<QLabel>("LinesL")->text(), caption) << text.toStdString();
  }
  auto* box = Find<QPlainTextEdit>("StringsM1");
  box->clear();
  box->setFocus();
  QTest::keyClicks(box, "x");
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClicks(box, "y");
  EXPECT_EQ(Find<QLabel>("LinesL")->text(), "Lines: 2");
}

TEST_F(TextPageTest, LoadsATextFileAndSavesTheLowerBoxWithCrLf) {
  ScratchFolder folder;
  folder.Write("in.txt", QByteArray("caf\xE9\nsecond\r\nthird"));
  AnswerNextDialog(folder.File("in.txt"));
  Click("FlatSpeedButton3");
  EXPECT_TRUE(presenter_.errors.empty());
  EXPECT_EQ(Lines("StringsM1"), QStringList({QStringLiteral("café"), "second", "third"}));

  Click("FlatSpeedButton1");
  AnswerNextDialog(folder.File("out.txt"));
  Click("FlatSpeedButton4");
  EXPECT_EQ(folder.Read("out.txt"), QByteArray("caf\xE9\r\nsecond\r\nthird\r\n"));
}

TEST_F(TextPageTest, SavingOverAnExistingFileAsksFirst) {
  ScratchFolder folder;
  folder.Write("out.txt", "keep me");
  SetText("StringsM2", "new");
  const QString question = folder.File("out.txt") + " exists. Replace it?";
  AnswerNextDialog(folder.File("out.txt"));
  Click("FlatSpeedButton4");
  EXPECT_EQ(presenter_.questions, std::vector<QString>({question}));
  EXPECT_EQ(folder.Read("out.txt"), "keep me");

  presenter_.answers = {true};
  AnswerNextDialog(folder.File("out.txt"));
  Click("FlatSpeedButton4");
  EXPECT_EQ(presenter_.questions, std::vector<QString>({question, question}));
  EXPECT_EQ(folder.Read("out.txt"), "new\r\n");
  EXPECT_TRUE(presenter_.errors.empty());
}

// A name typed into the Open dialog, with its completion list open, and taken with Enter:
// the list goes with the dialog.
TEST_F(TextPageTest, TheOpenDialogsCompletionListClosesWithIt) {
  ScratchFolder folder;
  folder.Write("notes.txt", "n");
  folder.Write("notes2.txt", "m");
  bool listShown = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(window);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      dialog->setDirectory(folder.Path());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setFocus();
      QTest::keyClicks(name, "note");
      QCompleter* completer = name->completer();
      ASSERT_NE(completer, nullptr);
      // The folder is read in the background; the list opens once it has rows.
      listShown = QTest::qWaitFor([completer] {
        if (!completer->popup()->isVisible()) completer->complete();
        return completer->popup()->isVisible();
      });
      name->setText(folder.File("notes.txt"));
      QTest::keyClick(name, Qt::Key_Return);
      if (dialog->isVisible()) static_cast<QDialog*>(dialog)->accept();
    }
  });
  Click("FlatSpeedButton3");
  EXPECT_TRUE(listShown);
  EXPECT_EQ(Lines("StringsM1"), QStringList({"n"}));
  for (QWidget* window : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<QAbstractItemView*>(window) != nullptr && window->isVisible())
        << "a list is still on screen: " << window->metaObject()->className();
  }
}

TEST_F(TextPageTest, OpenDialogTakesAMissingNameAndReportsIt) {
  ScratchFolder folder;
  SetText("StringsM1", "kept");
  AnswerNextDialog(folder.File("missing.txt"));
  Click("FlatSpeedButton3");
  ASSERT_EQ(presenter_.errors.size(), 1u);
  EXPECT_EQ(presenter_.errors[0], "Cannot open file " + folder.File("missing.txt") + ".");
  EXPECT_EQ(Text("StringsM1"), "kept");
}

}  // namespace
}  // namespace norvane::test
