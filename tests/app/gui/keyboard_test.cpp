#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/gui/file_list.h"
#include "app/gui/folder_tree.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

// Closes the file dialog that opens next without a choice, as soon as it shows.
void CloseNextFileDialog() {
  QTimer::singleShot(0, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
        dialog->reject();
      }
    }
  });
}

class KeyboardTest : public WindowTest {
 protected:
  // Presses the keys where the user would be typing: in the upper text box, or on the file
  // page in the file list.
  void Press(const QKeySequence& keys) {
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    QTest::keySequence(typing, keys);
  }
};

TEST_F(KeyboardTest, ShortcutsPressTheirButtonsFromWhereverTheUserTypes) {
  struct Case {
    QKeySequence keys;
    const char* button;
    bool onFilePage;  // where the keys are pressed
  };
  const std::vector<Case> cases = {
      {QKeySequence(Qt::CTRL | Qt::Key_2), "abcShapeButton5", false},
      {QKeySequence(Qt::CTRL | Qt::Key_1), "abcShapeButton4", true},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down), "FlatSpeedButton1", false},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up), "FlatSpeedButton2", false},
      {QKeySequence(Qt::Key_F1), "abcShapeButton3", false},
      {QKeySequence(Qt::Key_F1), "abcShapeButton3", true},
      {QKeySequence(Qt::CTRL | Qt::Key_M), "abcShapeButton2", true},
  };
  for (const Case& c : cases) {
    window_->showNormal();
    ASSERT_TRUE(Activate());
    Click(c.onFilePage ? "abcShapeButton5" : "abcShapeButton4");
    Find<QWidget>(c.onFilePage ? "fil" : "StringsM1")->setFocus();
    QSignalSpy presses(Find<QAbstractButton>(c.button), &QAbstractButton::clicked);
    Press(c.keys);
    EXPECT_EQ(presses.count(), 1) << c.keys.toString().toStdString() << " on "
                                  << (c.onFilePage ? "file" : "text") << " page";
  }
}

TEST_F(KeyboardTest, PageShortcutsSwitchPagesAndCopyShortcutsCopy) {
  SetText("StringsM1", "upper");
  Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
  EXPECT_EQ(Text("StringsM2"), "upper\n");
  SetText("StringsM2", "lower");
  Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
  EXPECT_EQ(Text("StringsM1"), "lower\n");

  Press(QKeySequence(Qt::CTRL | Qt::Key_2));
  EXPECT_TRUE(Find<QWidget>("FlatPanel3")->isVisible());
  Press(QKeySequence(Qt::CTRL | Qt::Key_1));
  EXPECT_TRUE(Find<QWidget>("FlatPanel2")->isVisible());
}

TEST_F(KeyboardTest, LoadAndSaveKeysWorkOnTheTextPageOnly) {
  const std::vector<std::pair<const char*, QKeySequence>> cases = {
      {"FlatSpeedButton4", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"FlatSpeedButton3", QKeySequence(Qt::CTRL | Qt::Key_O)},
  };
  for (const auto& [button, keys] : cases) {
    QSignalSpy presses(Find<QAbstractButton>(button), &QAbstractButton::clicked);
    ShowFilePage();
    Find<QWidget>("fil")->setFocus();
    CloseNextFileDialog();  // should one open after all
    Press(keys);
    EXPECT_EQ(presses.count(), 0) << button << " pressed from the file page";
    ASSERT_TRUE(Activate());

    Click("abcShapeButton4");
    Find<QWidget>("StringsM1")->setFocus();
    CloseNextFileDialog();
    Press(keys);
    EXPECT_EQ(presses.count(), 1) << button;
    // The dialog took the focus with it; the window gets it back.
    ASSERT_TRUE(Activate());
  }
  EXPECT_TRUE(presenter_.errors.empty());
}

TEST_F(KeyboardTest, CloseKeysCloseTheWindow) {
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)}) {
    window_->show();
    ASSERT_TRUE(Activate());
    Find<QWidget>("StringsM1")->setFocus();
    Press(keys);
    EXPECT_FALSE(window_->isVisible()) << keys.toString().toStdString();
  }
}

TEST_F(KeyboardTest, TooltipsNameTheShortcuts) {
  const std::vector<std::pair<const char*, QString>> tips = {
      {"abcShapeButton1", "Close (Ctrl+Q, Alt+F4)"},
      {"abcShapeButton2", "Minimise (Ctrl+M)"},
      {"abcShapeButton3", "About (F1)"},
      {"abcShapeButton4", "Text page (Ctrl+1)"},
      {"abcShapeButton5", "File page (Ctrl+2)"},
      {"FlatSpeedButton1", "Copy the upper lines down (Ctrl+Shift+Down)"},
      {"FlatSpeedButton2", "Copy the lower lines up (Ctrl+Shift+Up)"},
      {"FlatSpeedButton3", "Load a text file (Ctrl+O)"},
      {"FlatSpeedButton4", "Save the lower lines (Ctrl+S)"},
  };
  for (const auto& [name, tip] : tips) {
    if (auto* button = Find<QWidget>(name)) {
      EXPECT_EQ(button->toolTip(), tip) << name;
    }
  }
}

TEST_F(KeyboardTest, AboutOpensWithF1AndClosesWithEscape) {
  Press(QKeySequence(Qt::Key_F1));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1_.get()));
  ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
  // The links come first and second with Tab.
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName(), "abcURLLabel1");
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "abcMouseLabel1");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(form1_->isVisible());
}

TEST_F(KeyboardTest, SpaceAndEnterPressAFocusedPictureButton) {
  for (const char* name : {"FlatSpeedButton1", "FlatSpeedButton2", "abcShapeButton4",
                           "abcShapeButton5", "abcShapeButton3"}) {
    ASSERT_TRUE(Activate());
    Click("abcShapeButton4");
    auto* button = Find<QAbstractButton>(name);
    QSignalSpy presses(button, &QAbstractButton::clicked);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
      button->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(button->hasFocus()) << name;
      QTest::keyClick(button, key);
    }
    EXPECT_EQ(presses.count(), 3) << name;
  }
}

TEST_F(KeyboardTest, AClickOnAPictureButtonLeavesTheFocusInTheBox) {
  SetText("StringsM1", "text");
  Find<QWidget>("StringsM1")->setFocus();
  Click("FlatSpeedButton1");
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("StringsM1"));
}

// The focus ring is drawn in the button's own pixels: compare the picture with and without.
TEST_F(KeyboardTest, AFocusedPictureButtonShowsARing) {
  for (const char* name : {"FlatSpeedButton1", "abcShapeButton4", "abcShapeButton3"}) {
    auto* button = Find<QWidget>(name);
    Find<QWidget>("StringsM1")->setFocus();
    const QImage unfocused = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    const QImage focused = button->grab().toImage();
    EXPECT_NE(focused, unfocused) << name;
  }
}

TEST_F(KeyboardTest, TheFolderTreeAndTheFileListShowWhichHasTheFocus) {
  ShowFilePage();
  const auto edge = [](QWidget* view) { return view->grab().toImage().pixelColor(0, 10); };
  QWidget* tree = Find<QWidget>("dir");
  QWidget* list = Find<QWidget>("fil");
  list->setFocus();
  const QColor listFocused = edge(list);
  const QColor treeUnfocused = edge(tree);
  tree->setFocus();
  EXPECT_NE(edge(tree), treeUnfocused);
  EXPECT_NE(edge(list), listFocused);
  EXPECT_EQ(edge(tree), listFocused);
  EXPECT_EQ(edge(list), treeUnfocused);
}

// Shift+F10 opens the passphrase box's menu as the Menu key does; Ctrl+G generates from
// anywhere in the window, and both places name the key.
TEST_F(KeyboardTest, ThePassphraseMenuOpensWithShiftF10AndGenerateHasItsOwnKey) {
  auto* box = Find<QLineEdit>("PasswordBox");
  box->setFocus();
  QString menuName;
  QTimer::singleShot(0, [&menuName] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menuName = popup->objectName();
      popup->close();
    }
  });
  QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(menuName, "PassphraseMenu");
  // Once the menu is gone the box has the keyboard again.
  EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }));
  EXPECT_EQ(box->toolTip(), "Generate passphrase: Ctrl+G, menu: Shift+F10");

  ShowFilePage();
  ASSERT_TRUE(Activate());
  Find<QWidget>("fil")->setFocus();
  ASSERT_TRUE(box->text().isEmpty());
  Press(QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_EQ(box->text().size(), 20);
  auto* dialog = window_->findChild<QDialog*>("GeneratedPassphraseDialog");
  ASSERT_NE(dialog, nullptr);
  dialog->close();
}

// Tab onto the file list selects its first file and fills the boxes; a click keeps to the row
// it lands on.
TEST_F(KeyboardTest, TabOntoTheFileListSelectsItsFirstFile) {
  ScratchFolder folder;
  folder.Write("a.txt", "a");
  folder.Write("b.txt", "b");
  ShowFilePage();
  ASSERT_TRUE(Find<FolderTree>("dir")->RevealFolder(folder.Path()));
  Find<QWidget>("dir")->setFocus();
  EXPECT_EQ(Text("InFileBox"), "");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Find<QWidget>("fil"));
  EXPECT_EQ(Find<FileList>("fil")->SelectedFile(), folder.File("a.txt"));
  EXPECT_EQ(Text("InFileBox"), folder.File("a.txt"));
  EXPECT_EQ(Text("OutFileBox"), folder.File("a.txt~nrv"));

  // Coming back to a list with a selection keeps it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(Text("InFileBox"), folder.File("b.txt"));
}

}  // namespace
}  // namespace norvane::test
