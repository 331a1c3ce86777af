#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include <QScrollBar>

#include "app/age/age_commands.h"
#include "app/gui/application_setup.h"
#include "app/gui/file_list.h"
#include "app/gui/folder_tree.h"
#include "crypto/cipher_list.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

class FilePageTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_.Write("b.txt", "bee");
    folder_.Write("A.txt", "ay");
    folder_.Write(".hidden", "h");
    ASSERT_TRUE(QDir(folder_.Path()).mkdir("sub"));
    ShowFilePage();
  }

  FolderTree* Tree() { return Find<FolderTree>("dir"); }
  FileList* List() { return Find<FileList>("fil"); }

  QStringList ListedNames() {
    QStringList names;
    QAbstractItemModel* model = List()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      names << model->index(row, 0).data().toString();
    }
    return names;
  }

  void ClickRow(int row) {
    const QRect place = List()->visualRect(List()->model()->index(row, 0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
  }

  void OpenScratchFolder() { ASSERT_TRUE(Tree()->RevealFolder(folder_.Path())); }

  void SetNames(const QString& in, const QString& out) {
    SetText("InFileBox", in);
    SetText("OutFileBox", out);
  }

  ScratchFolder folder_;
};

TEST_F(FilePageTest, StartsWithTheRootListedNoFolderSelectedAndTheSuffixAlone) {
  EXPECT_EQ(Tree()->SelectedFolder(), "");
  EXPECT_EQ(List()->Folder(), QDir::rootPath());
  EXPECT_EQ(Text("InFileBox"), "");
  EXPECT_EQ(Text("OutFileBox"), "~nrv");
}

TEST_F(FilePageTest, SelectingAFolderListsItsFilesAndResetsBothBoxes) {
  SetNames("typed", "by hand");
  OpenScratchFolder();
  EXPECT_EQ(Tree()->SelectedFolder(), folder_.Path());
  EXPECT_EQ(List()->Folder(), folder_.Path());
  // Files only, no hidden ones, sorted by name.
  EXPECT_EQ(ListedNames(), QStringList({"A.txt", "b.txt"}));
  EXPECT_EQ(Text("InFileBox"), "");
  EXPECT_EQ(Text("OutFileBox"), "~nrv");
}

TEST_F(FilePageTest, SelectingAFileFillsBothBoxesAndArrowKeysFollow) {
  OpenScratchFolder();
  SetNames("typed", "by hand");
  ClickRow(0);
  EXPECT_EQ(Text("InFileBox"), folder_.File("A.txt"));
  EXPECT_EQ(Text("OutFileBox"), folder_.File("A.txt~nrv"));
  QTest::keyClick(List(), Qt::Key_Down);
  EXPECT_EQ(Text("InFileBox"), folder_.File("b.txt"));
  EXPECT_EQ(Text("OutFileBox"), folder_.File("b.txt~nrv"));
  QTest::keyClick(List(), Qt::Key_Up);
  EXPECT_EQ(Text("InFileBox"), folder_.File("A.txt"));
}

TEST_F(FilePageTest, RelativeNamesResolveAgainstTheListedFolder) {
  OpenScratchFolder();
  SetText("PasswordBox", "pass");
  SetNames("b.txt", "b.enc");
  Click("EncryptBtn");
  ASSERT_EQ(presenter_.information, std::vector<QString>({"File encrypted"}));
  EXPECT_EQ(folder_.Read("b.enc").size(), 3 + 32);
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("b.enc")));

  SetNames("b.enc", "b.back");
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.information.back(), "File decrypted");
  EXPECT_EQ(folder_.Read("b.back"), "bee");
}

TEST_F(FilePageTest, EncryptRightAfterStartAsksForTheInNameAndFocusesItsBox) {
  Click("EncryptBtn");
  EXPECT_EQ(presenter_.information, std::vector<QString>({"Please enter an in filename"}));
  EXPECT_TRUE(presenter_.errors.empty());
  EXPECT_TRUE(Find<QLineEdit>("InFileBox")->hasFocus());
}

TEST_F(FilePageTest, EqualNamesAreRefusedWithTheOutNameSelected) {
  SetNames(folder_.File("b.txt"), folder_.File("b.txt"));
  Click("EncryptBtn");
  EXPECT_EQ(presenter_.information,
            std::vector<QString>({"The out filename must be different from the in filename"}));
  auto* out = Find<QLineEdit>("OutFileBox");
  EXPECT_TRUE(out->hasFocus());
  EXPECT_EQ(out->selectedText(), folder_.File("b.txt"));
  EXPECT_EQ(folder_.Read("b.txt"), "bee");
}

TEST_F(FilePageTest, AWrongPassphraseIsRefused) {
  SetText("PasswordBox", "right");
  SetNames(folder_.File("b.txt"), folder_.File("b.enc"));
  Click("EncryptBtn");
  SetText("PasswordBox", "wrong");
  SetNames(folder_.File("b.enc"), folder_.File("b.out"));
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.information.back(), "Incorrect passphrase");
  EXPECT_FALSE(QFileInfo::exists(folder_.File("b.out")));
}

// With the right passphrase but another cipher selected, the window names the one that
// encrypted and offers it; only Yes chooses it.
TEST_F(FilePageTest, AWrongCipherIsNamedAndOfferedForDecryption) {
  auto* algorithms = Find<QComboBox>("AlgorithmBox");
  SetText("PasswordBox", "right");
  SetNames(folder_.File("b.txt"), folder_.File("b.enc"));
  algorithms->setCurrentIndex(algorithms->findText("Rijndael"));
  Click("EncryptBtn");
  algorithms->setCurrentIndex(algorithms->findText("Gost"));
  SetNames(folder_.File("b.enc"), folder_.File("b.out"));
  presenter_.information.clear();
  Click("DecryptBtn");
  const QString offer = "The file was encrypted with Rijndael, not Gost. Decrypt it with Rijndael?";
  EXPECT_EQ(presenter_.questions, std::vector<QString>({offer}));
  EXPECT_TRUE(presenter_.information.empty());
  EXPECT_EQ(algorithms->currentText(), "Gost");
  EXPECT_FALSE(QFileInfo::exists(folder_.File("b.out")));

  // A wrong passphrase matches no cipher: nothing to offer.
  SetText("PasswordBox", "wrong");
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.information, std::vector<QString>({"Incorrect passphrase"}));
  EXPECT_EQ(presenter_.questions.size(), 1u);

  SetText("PasswordBox", "right");
  presenter_.answers = {true};
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.questions.back(), offer);
  EXPECT_EQ(presenter_.information.back(), "File decrypted");
  EXPECT_EQ(algorithms->currentText(), "Rijndael");
  EXPECT_EQ(window_->Algorithms().SelectedIndex(), algorithms->findText("Rijndael"));
  EXPECT_EQ(folder_.Read("b.out"), "bee");
}

// The proposal follows what the chosen file is: an encrypted one gets its plain name, any
// other its encrypted name.
TEST_F(FilePageTest, ChoosingAFileProposesTheOutNameByWhatTheFileIs) {
  age::AgeCommandOptions sealing;
  sealing.baseFolder = folder_.Path().toStdString();
  sealing.workFactor = 2;
  for (const char* ageName : {"plain.txt.age", "sealed"}) {
    ASSERT_EQ(age::EncryptAgeFileCommand("b.txt", ageName, "p", sealing).result,
              FileCommandResult::Encrypted);
  }
  struct Case {
    QString chosen;
    QString proposed;
  };
  const std::vector<Case> cases = {
      {"data.txt~nrv", "data.txt"},    // a container
      {"x~nrv~nrv", "x~nrv"},          // encrypted twice: one layer off
      {"plain.txt.age", "plain.txt"},  // an age file
      {"sealed", "sealed.decrypted"},  // an age file without its ending
      {"fake.age", "fake.age~nrv"},    // named like one, but plain
      {"data.txt", "data.txt~nrv"},    // plain
      {"~nrv", "~nrv.decrypted"},      // nothing left once the ending is off
  };
  for (const Case& c : cases) {
    if (!QFileInfo::exists(folder_.File(c.chosen))) folder_.Write(c.chosen, "content");
  }
  OpenScratchFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    List()->PointAt(folder_.File(c.chosen));
    EXPECT_EQ(Text("InFileBox"), folder_.File(c.chosen));
    EXPECT_EQ(Text("OutFileBox"), folder_.File(c.proposed));
  }
}

// An existing out file is never replaced without a Yes; No leaves it and the in file alone.
TEST_F(FilePageTest, AnExistingOutFileIsReplacedOnlyAfterYes) {
  SetText("PasswordBox", "pass");
  folder_.Write("b.enc", "keep me");
  OpenScratchFolder();
  SetNames(folder_.File("b.txt"), "b.enc");  // relative: the question names the whole path
  const QString question = folder_.File("b.enc") + " exists. Replace it?";
  Click("EncryptBtn");
  EXPECT_EQ(presenter_.questions, std::vector<QString>({question}));
  EXPECT_TRUE(presenter_.information.empty());
  EXPECT_EQ(folder_.Read("b.enc"), "keep me");
  EXPECT_EQ(folder_.Read("b.txt"), "bee");

  presenter_.answers = {true};
  Click("EncryptBtn");
  EXPECT_EQ(presenter_.questions, std::vector<QString>({question, question}));
  EXPECT_EQ(presenter_.information, std::vector<QString>({"File encrypted"}));
  EXPECT_EQ(folder_.Read("b.enc").size(), 3 + 32);

  // Decrypting over the plaintext asks the same; a new name asks nothing.
  SetNames(folder_.File("b.enc"), folder_.File("b.txt"));
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.questions.size(), 3u);
  EXPECT_EQ(presenter_.questions.back(), folder_.File("b.txt") + " exists. Replace it?");
  SetNames(folder_.File("b.enc"), folder_.File("b.new"));
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.questions.size(), 3u);
  EXPECT_EQ(folder_.Read("b.new"), "bee");

  // An age file asks the same.
  age::AgeCommandOptions sealing;
  sealing.baseFolder = folder_.Path().toStdString();
  sealing.workFactor = 2;
  ASSERT_EQ(age::EncryptAgeFileCommand("A.txt", "a.age", "pass", sealing).result,
            FileCommandResult::Encrypted);
  SetNames(folder_.File("a.age"), folder_.File("b.new"));
  Click("DecryptBtn");
  EXPECT_EQ(presenter_.questions.size(), 4u);
  EXPECT_EQ(presenter_.questions.back(), folder_.File("b.new") + " exists. Replace it?");
  EXPECT_EQ(folder_.Read("b.new"), "bee");
}

// A file that would not open says why on a second line, in the system's words.
TEST_F(FilePageTest, AFileThatWillNotOpenGivesTheSystemsReason) {
  const auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
  struct Case {
    QString in;
    QString out;
    QString message;
  };
  const std::vector<Case> cases = {
      {folder_.File("b.txt"), folder_.File("b.txt/x"),
       "Unable to open then out file\n" + reason(ENOTDIR)},
      {folder_.File("b.txt"), folder_.File("sub"),
       "Unable to open then out file\n" + reason(EISDIR)},
      {folder_.File("missing"), folder_.File("x"), "Unable to open the in file\n" + reason(ENOENT)},
      {folder_.File("sub"), folder_.File("x"), "Unable to open the in file\n" + reason(EISDIR)},
      {"/dev/null", folder_.File("x"), "Unable to open the in file\nNot a regular file"},
  };
  SetText("PasswordBox", "pass");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out.toStdString());
    SetNames(c.in, c.out);
    Click("EncryptBtn");
    ASSERT_FALSE(presenter_.information.empty());
    EXPECT_EQ(presenter_.information.back(), c.message);
  }
}

TEST_F(FilePageTest, DecryptOpensAgeFilesWithThePassphraseAsTyped) {
  // A character outside Windows-1252, which no container passphrase may hold; the box's own
  // limit of 32 characters stays.
  const QString passphrase = QStringLiteral("Grüße aus Köln ✓ age");
  const QByteArray utf8 = passphrase.toUtf8();
  const std::string plain = "age from the window\n";
  folder_.Write("plain.txt", QByteArray::fromStdString(plain));
  age::AgeCommandOptions options;
  options.baseFolder = folder_.Path().toStdString();
  options.workFactor = 2;
  for (const bool armor : {false, true}) {
    SCOPED_TRACE(armor ? "armored" : "binary");
    options.armor = armor;
    ASSERT_EQ(age::EncryptAgeFileCommand("plain.txt", "doc.age",
                                         {utf8.data(), std::size_t(utf8.size())}, options)
                  .result,
              FileCommandResult::Encrypted);
    OpenScratchFolder();
    SetText("PasswordBox", passphrase);
    SetNames("doc.age", "doc.txt");
    Click("DecryptBtn");
    ASSERT_TRUE(presenter_.errors.empty()) << presenter_.errors.back().toStdString();
    ASSERT_FALSE(presenter_.information.empty());
    EXPECT_EQ(presenter_.information.back(), "File decrypted");
    EXPECT_EQ(folder_.Read("doc.txt").toStdString(), plain);
    QFile::remove(folder_.File("doc.txt"));

    SetText("PasswordBox", "frozen fixture");
    Click("DecryptBtn");
    EXPECT_EQ(presenter_.information.back(), "Incorrect passphrase");
    EXPECT_FALSE(QFileInfo::exists(folder_.File("doc.txt")));
  }
  // Damage shows as an error, and nothing appears under Out.
  QByteArray damaged = folder_.Read("doc.age");
  damaged[damaged.size() - 70] = static_cast<char>(damaged[damaged.size() - 70] ^ 0x04);
  folder_.Write("doc.age", damaged);
  SetText("PasswordBox", passphrase);
  Click("DecryptBtn");
  ASSERT_FALSE(presenter_.errors.empty());
  EXPECT_TRUE(presenter_.errors.back().startsWith("Damaged"))
      << presenter_.errors.back().toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder_.File("doc.txt")));
}

TEST_F(FilePageTest, AnUnknownTypedAlgorithmNameIsRefusedWithThePossibleNames) {
  QLineEdit* field = Find<QComboBox>("AlgorithmBox")->lineEdit();
  field->clear();
  QTest::keyClicks(field, "AES");
  SetNames(folder_.File("b.txt"), folder_.File("b.enc"));
  Click("EncryptBtn");
  QStringList names;
  for (const auto& component : CreateCipherComponents()) {
    names << QString::fromStdString(component->Algorithm());
  }
  EXPECT_EQ(presenter_.errors, std::vector<QString>({"No algorithm is called \"AES\". Choose one "
                                                     "of: " +
                                                     names.join(", ") + "."}));
  EXPECT_TRUE(presenter_.information.empty());
  EXPECT_FALSE(QFileInfo::exists(folder_.File("b.enc")));
}

TEST_F(FilePageTest, AFolderThatCannotBeListedIsReportedAndChangesNothing) {
  ASSERT_TRUE(Tree()->RevealFolder(folder_.File("sub")));
  OpenScratchFolder();
  ClickRow(1);
  // The node stays in the tree while the folder behind it goes.
  ASSERT_TRUE(QDir(folder_.Path()).rmdir("sub"));
  EXPECT_TRUE(Tree()->RevealFolder(folder_.File("sub")));
  ASSERT_EQ(presenter_.errors.size(), 1u);
  EXPECT_EQ(presenter_.errors[0], "File not found.");
  EXPECT_EQ(List()->Folder(), folder_.Path());
  EXPECT_EQ(ListedNames(), QStringList({"A.txt", "b.txt"}));
  EXPECT_EQ(Text("InFileBox"), folder_.File("b.txt"));
  EXPECT_EQ(Text("OutFileBox"), folder_.File("b.txt~nrv"));
}

TEST_F(FilePageTest, AFileDroppedOnTheWindowIsSelectedOnTheFilePage) {
  Click("abcShapeButton4");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(folder_.File("b.txt"))});
  // Dropped on the upper text box, which would otherwise take the name as text.
  QWidget* target = Find<QPlainTextEdit>("StringsM1")->viewport();
  const QPoint spot = target->rect().center();
  QDragEnterEvent enter(spot, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(spot, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);

  EXPECT_TRUE(Find<QWidget>("FlatPanel3")->isVisible());
  EXPECT_EQ(Tree()->SelectedFolder(), folder_.Path());
  EXPECT_EQ(List()->SelectedFile(), folder_.File("b.txt"));
  EXPECT_EQ(Text("InFileBox"), folder_.File("b.txt"));
  EXPECT_EQ(Text("OutFileBox"), folder_.File("b.txt~nrv"));
  EXPECT_EQ(Text("StringsM1"), "");
}

TEST_F(FilePageTest, AFileNamedAtStartIsSelectedOnTheFilePage) {
  Click("abcShapeButton4");
  window_->OpenFile(folder_.File("b.txt"));
  EXPECT_TRUE(Find<QWidget>("FlatPanel3")->isVisible());
  EXPECT_EQ(Tree()->SelectedFolder(), folder_.Path());
  EXPECT_EQ(Text("InFileBox"), folder_.File("b.txt"));
  EXPECT_EQ(Text("OutFileBox"), folder_.File("b.txt~nrv"));
  EXPECT_TRUE(presenter_.errors.empty());

  window_->OpenFile(folder_.File("missing.txt"));
  EXPECT_EQ(presenter_.errors, std::vector<QString>({"File not found."}));
  EXPECT_EQ(Text("InFileBox"), folder_.File("b.txt"));
}

TEST(FileToOpen, IsTheFirstFileMadeAbsolute) {
  EXPECT_EQ(FileToOpen({}), std::nullopt);
  EXPECT_EQ(FileToOpen({""}), std::nullopt);
  EXPECT_EQ(FileToOpen({"/data/report.doc", "/other"}), "/data/report.doc");
  EXPECT_EQ(FileToOpen({"report.doc"}), QDir::current().absoluteFilePath("report.doc"));
}

// Everything after the program's name is a file, also what Qt would take for its options.
TEST(FileArguments, AreEverythingAfterTheProgramsNameButAFirstDoubleDash) {
  struct Case {
    std::vector<std::string> commandLine;
    QStringList files;
  };
  const std::vector<Case> cases = {
      {{"norvane"}, {}},
      {{"norvane", "-reverse"}, {"-reverse"}},
      {{"norvane", "-stylesheet=evil.qss"}, {"-stylesheet=evil.qss"}},
      {{"norvane", "--", "-stylesheet=evil.qss"}, {"-stylesheet=evil.qss"}},
      {{"norvane", "--", "--"}, {"--"}},
      {{"norvane", "-platform", "offscreen"}, {"-platform", "offscreen"}},
      {{"norvane", "--"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    std::vector<std::string> copies = c.commandLine;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    EXPECT_EQ(FileArguments(static_cast<int>(copies.size()), argv.data()), c.files)
        << c.commandLine.back();
  }
}

TEST_F(FilePageTest, AFileNamedLikeAQtOptionOpensOnTheFilePage) {
  folder_.Write("-stylesheet=evil.qss", "QWidget { background: red; }");
  std::string program = "norvane";
  std::string name = "-stylesheet=evil.qss";
  char* argv[] = {program.data(), name.data(), nullptr};
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder_.Path()));
  const std::optional<QString> file = FileToOpen(FileArguments(2, argv));
  QDir::setCurrent(cwd);
  ASSERT_TRUE(file.has_value());
  window_->OpenFile(*file);
  EXPECT_TRUE(presenter_.errors.empty());
  EXPECT_EQ(Text("InFileBox"), folder_.File("-stylesheet=evil.qss"));
  EXPECT_EQ(Text("OutFileBox"), folder_.File("-stylesheet=evil.qss~nrv"));
}

TEST_F(FilePageTest, ALongFolderNameScrollsAndShowsInFullAsATooltip) {
  const QString longName(150, u'n');
  ASSERT_TRUE(QDir(folder_.Path()).mkdir(longName));
  ASSERT_TRUE(Tree()->RevealFolder(folder_.File(longName)));
  QTreeWidgetItem* node = Tree()->currentItem();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text(0), longName);
  EXPECT_EQ(node->toolTip(0), QDir::toNativeSeparators(folder_.File(longName)));
  EXPECT_GT(Tree()->horizontalScrollBar()->maximum(), 0);
  // Scrolled to its end, the whole name shows.
  Tree()->horizontalScrollBar()->setValue(Tree()->horizontalScrollBar()->maximum());
  const QRect shown = Tree()->visualItemRect(node);
  EXPECT_LE(shown.right(), Tree()->viewport()->width());
}

}  // namespace
}  // namespace norvane::test
