/*
 * Drives the application's main window the way a user or a screen reader would: controls are
 * looked up by object name, sent clicks and keys, and then read back for text, focus, visibility
 * and accessibility data. The fixture supplies window_, form1_ and presenter_, whose errors list
 * shows what was reported. TabChain records the order in which Tab visits controls and TabStops
 * the set it should visit, so together they prove both order and completeness. ExpectDescribed
 * compares one widget with one Described row. Object names are the link between tests and window,
 * so renaming a control means changing it here too.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>
#include <set>

#include "app/gui/labels.h"
#include "app/gui/message_presenter.h"
#include "app/gui/text_boxes.h"
#include "crypto/cipher_list.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, StartsFramelessAtItsSizeWithTheTextPageAndFocusInTheUpperBox) {
  EXPECT_EQ(window_->windowTitle(), "Norvane v1.2");
  EXPECT_EQ(window_->size(), QSize(500, 380));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(Find<QWidget>("FlatPanel2")->isVisible());
  EXPECT_FALSE(Find<QWidget>("FlatPanel3")->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("StringsM1"));
  EXPECT_EQ(Find<QLabel>("LinesL")->text(), "Lines: 0");
  EXPECT_EQ(Text("PasswordBox"), "");
  EXPECT_TRUE(presenter_.errors.empty());

  // The black corners of the skin are holes in the window.
  const QRegion outline = window_->mask();
  // The window is 500 by 380, so its last column is 499 and its last row 379.
  for (const QPoint corner : {QPoint(0, 0), QPoint(499, 0), QPoint(0, 379), QPoint(499, 379)}) {
    EXPECT_FALSE(outline.contains(corner)) << corner.x() << "," << corner.y();
  }
  // Points that must be inside the outline: without them an empty mask, which contains no point at
  // all, would pass the corner checks too.
  EXPECT_TRUE(outline.contains(QPoint(250, 190)));
  EXPECT_TRUE(outline.contains(QPoint(250, 0)));
}

// Without a window manager nobody activates a new window: it has to ask for the keyboard
// itself, or typing goes nowhere.
TEST(MainWindowStart, TakesTheKeyboardWhenShownWithTheFocusInTheUpperBox) {
  // Another window is made active first, so that the activation seen at the end can only come from
  // showing the main window.
  QWidget other;
  other.show();
  other.activateWindow();
  // Activation arrives through the event loop, so it is waited for. If this window never becomes
  // active, the rest would prove nothing and the test stops.
  ASSERT_TRUE(QTest::qWaitFor([&other] { return QApplication::activeWindow() == &other; }));
  // Declared before the window that is given it, so it is destroyed after that window.
  RecordingPresenter presenter;
  TMainFrm window(presenter);
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
  EXPECT_EQ(QApplication::focusWidget(), window.findChild<QWidget*>("StringsM1"));
}

TEST_F(MainWindowTest, AlgorithmBoxListsEveryBuiltCipherInTheFixedOrderWithTheFirstSelected) {
  const std::vector<QString> allInOrder = {"Blowfish", "Cast128", "Gost",
                                           "Rijndael", "Misty1",  "IDEA"};
  auto* box = Find<QComboBox>("AlgorithmBox");
  std::vector<QString> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i));

  // The box must match the factory's list exactly, item by item, so a build with fewer ciphers is
  // still checked in full.
  std::vector<QString> built;
  for (const auto& component : CreateCipherComponents()) {
    built.push_back(QString::fromStdString(component->Algorithm()));
  }
  EXPECT_EQ(items, built);
  // Whatever subset is built keeps the list's relative order.
  auto next = allInOrder.begin();
  // Each search starts where the last one ended, so a name that belongs earlier is not found. With
  // Blowfish and Gost, the search stops at positions 0 and 2; a Cast128 after them, at position 1,
  // would run to the end and fail.
  for (const QString& item : items) {
    next = std::find(next, allInOrder.end(), item);
    ASSERT_NE(next, allInOrder.end()) << item.toStdString() << " out of order";
  }
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(box->currentText(), "Blowfish");
  EXPECT_EQ(window_->Algorithms().SelectedIndex(), 0);
}

TEST_F(MainWindowTest, TypingIntoTheAlgorithmBoxSelectsNothingUntilAnItemIsChosenAgain) {
  auto* box = Find<QComboBox>("AlgorithmBox");
  // The key lands behind the selected name, which makes the text "Blowfishx", a name no item has.
  QTest::keyClicks(box->lineEdit(), "x");
  EXPECT_EQ(window_->Algorithms().SelectedIndex(), -1);

  SetText("StringsM1", "line");
  Click("EncryptStrBtn");
  // Stops the test here if no error came, because the next check reads errors[0].
  ASSERT_EQ(presenter_.errors.size(), 1u);
  // Only the beginning is compared, as the names that follow depend on which ciphers are built.
  EXPECT_TRUE(
      presenter_.errors[0].startsWith("No algorithm is called \"Blowfishx\". Choose one of: "
                                      "Blowfish"))
      << presenter_.errors[0].toStdString();
  EXPECT_EQ(Text("StringsM2"), "");

  // Return in the open list chooses its current item, which brings the index back from -1 to 0.
  box->showPopup();
  QTest::keyClick(box->view(), Qt::Key_Return);
  EXPECT_EQ(window_->Algorithms().SelectedIndex(), 0);
  Click("EncryptStrBtn");
  // The count is still 1, left from the failed attempt: the second press added no error and filled
  // the lower box.
  EXPECT_EQ(presenter_.errors.size(), 1u);
  EXPECT_NE(Text("StringsM2"), "");

  // A name typed in full, in any letter case, selects its item.
  for (int item = 0; item < box->count(); ++item) {
    // Emptied before each name, or the keys would be added to the previous item's text and match
    // nothing.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), box->itemText(item).toLower());
    EXPECT_EQ(window_->Algorithms().SelectedIndex(), item) << box->itemText(item).toStdString();
  }
}

TEST_F(MainWindowTest, PageButtonsShowOnePageWithItsMarkerHoweverOftenPressed) {
  struct Case {
    // Buttons to press in order; the last one decides which page is expected.
    std::vector<const char*> presses;
    bool filePage;
  };
  const std::vector<Case> cases = {
      {{"abcShapeButton5"}, true},
      {{"abcShapeButton5", "abcShapeButton5"}, true},
      {{"abcShapeButton5", "abcShapeButton4"}, false},
      {{"abcShapeButton4", "abcShapeButton4"}, false},
      {{"abcShapeButton5", "abcShapeButton4", "abcShapeButton5"}, true},
  };
  for (const Case& c : cases) {
    // Puts each case on the text page first, whatever the one before left behind. In the case with
    // abcShapeButton4 twice, that button is therefore pressed three times in a row.
    Click("abcShapeButton4");
    for (const char* button : c.presses) Click(button);
    EXPECT_EQ(Find<QWidget>("FlatPanel3")->isVisible(), c.filePage) << c.presses.size();
    EXPECT_EQ(Find<QWidget>("FlatPanel2")->isVisible(), !c.filePage) << c.presses.size();
    EXPECT_EQ(Find<QWidget>("Image2")->isVisible(), c.filePage) << c.presses.size();
    EXPECT_EQ(Find<QWidget>("Image1")->isVisible(), !c.filePage) << c.presses.size();
  }
}

TEST_F(MainWindowTest, PassphraseBoxMasksAndStopsAtThirtyTwoCharactersWithATooltip) {
  auto* box = Find<QLineEdit>("PasswordBox");
  EXPECT_EQ(box->echoMode(), QLineEdit::Password);
  box->setFocus();
  // Goes over the limit by both routes: a paste of 40 characters is cut to 32, and of 33 typed
  // keys the last is dropped.
  QGuiApplication::clipboard()->setText(QString(40, u'p'));
  QTest::keySequence(box, QKeySequence::Paste);
  EXPECT_EQ(box->text(), QString(32, u'p'));
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), PassphraseBox::LimitText(32));

  QToolTip::hideText();
  box->clear();
  QTest::keyClicks(box, QString(33, u'k'));
  EXPECT_EQ(box->text(), QString(32, u'k'));
  EXPECT_EQ(QToolTip::text(), PassphraseBox::LimitText(32));
}

TEST_F(MainWindowTest, BoxesChangeTheirGroundWithTheFocus) {
  for (const char* name : {"PasswordBox", "StringsM1", "StringsM2"}) {
    auto* box = Find<QWidget>(name);
    box->setFocus();
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xEF, 0xE9, 0xE0)) << name;
    // A box only loses its focus when something else takes it, so a button is used to bring back
    // the grey ground.
    Find<QWidget>("EncryptStrBtn")->setFocus();
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(0xD3, 0xD3, 0xD3)) << name;
  }
}

// Returns steps + 1 names: the start, then the control reached by each key press. One step from
// StringsM1 gives StringsM1 and StringsM2. The start must be able to take the focus, since the
// focused widget is used without a null check.
std::vector<QString> TabChain(QWidget* start, std::size_t steps, Qt::Key key = Qt::Key_Tab) {
  std::vector<QString> chain;
  start->setFocus();
  for (std::size_t i = 0; i < steps; ++i) {
    chain.push_back(QApplication::focusWidget()->objectName());
    // Sent to whatever has the focus now, not to the start, so each press moves on from the
    // control just recorded.
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  chain.push_back(QApplication::focusWidget()->objectName());
  return chain;
}

// Every shown control that Tab may reach, by name.
std::set<QString> TabStops(QWidget* window) {
  std::set<QString> stops;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // Visibility leaves out the controls of the hidden page. The focus policy is a set of bits, so
    // it is tested with a mask: a control that takes both click and Tab focus counts as well. A
    // widget with a focus proxy hands the focus on and would not show up in a chain under its own
    // name.
    if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) &&
        control->focusProxy() == nullptr) {
      stops.insert(control->objectName());
    }
  }
  return stops;
}

// The layout's own order first, then the picture buttons: the page's, the page buttons and
// the window buttons; Shift+Tab walks the same ring backwards.
TEST_F(MainWindowTest, TabOrderRunsThroughTheVisiblePageTheSharedBoxesThenThePictureButtons) {
  const std::vector<QString> pictures = {"abcShapeButton4", "abcShapeButton5", "abcShapeButton3",
                                         "abcShapeButton2", "abcShapeButton1"};
  std::vector<QString> textPage = {"StringsM1",        "StringsM2",        "EncryptStrBtn",
                                   "DecryptStrBtn",    "AlgorithmBox",     "PasswordBox",
                                   "FlatSpeedButton3", "FlatSpeedButton1", "FlatSpeedButton2",
                                   "FlatSpeedButton4"};
  textPage.insert(textPage.end(), pictures.begin(), pictures.end());
  // The first name is repeated at the end to show that the ring closes: 10 page and shared
  // controls, 5 picture buttons and this one make 16 names, walked in 15 steps.
  textPage.push_back("StringsM1");
  EXPECT_EQ(TabChain(Find<QWidget>("StringsM1"), textPage.size() - 1), textPage);
  // The chain alone would not notice a control that Tab skips; comparing with the full set does.
  // The repeated first name vanishes in the set.
  EXPECT_EQ(std::set<QString>(textPage.begin(), textPage.end()), TabStops(window_.get()));
  // The list begins and ends with StringsM1, so its reverse can start from the same control.
  const std::vector<QString> backwards(textPage.rbegin(), textPage.rend());
  EXPECT_EQ(TabChain(Find<QWidget>("StringsM1"), textPage.size() - 1, Qt::Key_Backtab), backwards);

  // The focus follows the page switch to the new page's first control: the folder tree, above
  // the file list.
  Find<QWidget>("StringsM2")->setFocus();
  ShowFilePage();
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("dir"));
  std::vector<QString> filePage = {"dir",        "fil",        "InFileBox",    "OutFileBox",
                                   "EncryptBtn", "DecryptBtn", "AlgorithmBox", "PasswordBox"};
  filePage.insert(filePage.end(), pictures.begin(), pictures.end());
  filePage.push_back("dir");
  EXPECT_EQ(TabChain(Find<QWidget>("dir"), filePage.size() - 1), filePage);
  EXPECT_EQ(std::set<QString>(filePage.begin(), filePage.end()), TabStops(window_.get()));
}

// Enter presses the button that has the focus, and only that one: in a box it presses none.
TEST_F(MainWindowTest, EnterPressesTheFocusedButtonOnly) {
  // The order matters: the two file page buttons come first and the loop below picks the page by
  // index.
  std::vector<QPushButton*> buttons;
  for (const char* name : {"EncryptBtn", "DecryptBtn", "EncryptStrBtn", "DecryptStrBtn"}) {
    buttons.push_back(Find<QPushButton>(name));
  }
  // Held by pointer because a QSignalSpy is a QObject and cannot be copied or moved into a vector.
  std::vector<std::unique_ptr<QSignalSpy>> clicks;
  for (QPushButton* button : buttons) {
    clicks.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
  }
  // Reads the spies afresh on each call, giving the total clicks so far in the order of the
  // buttons.
  const auto pressed = [&clicks] {
    std::vector<int> counts;
    for (const auto& spy : clicks) counts.push_back(static_cast<int>(spy->count()));
    return counts;
  };
  ShowFilePage();
  Find<QWidget>("InFileBox")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(pressed(), std::vector<int>({0, 0, 0, 0}));
  // The button's page is shown first, since a control on a hidden page cannot take the focus.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    (i < 2 ? static_cast<void>(ShowFilePage()) : Click("abcShapeButton4"));
    buttons[i]->setFocus();
    // Alternates between the main Return key and the keypad's Enter, so each page has one button
    // tried with either.
    QTest::keyClick(buttons[i], i % 2 == 0 ? Qt::Key_Return : Qt::Key_Enter);
    std::vector<int> expected(buttons.size(), 0);
    // The counts add up over the loop: after the second button the expected clicks are 1, 1, 0, 0.
    // A press that also set off another button would show here.
    for (std::size_t done = 0; done <= i; ++done) expected[done] = 1;
    EXPECT_EQ(pressed(), expected) << buttons[i]->objectName().toStdString();
  }
}

// What a screen reader is told about a control, asked the way it asks: through the
// accessibility interface.
struct Described {
  // Usually the object name used to find the widget; for inner parts without a row in the table it
  // only labels failure messages.
  const char* name;
  const char* accessibleName;
  QAccessible::Role role;
};

void ExpectDescribed(QWidget* widget, const Described& control) {
  // A failed assertion leaves this helper only, so the caller goes on to check its remaining rows.
  ASSERT_NE(widget, nullptr) << control.name;
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
  ASSERT_NE(reader, nullptr) << control.name;
  EXPECT_EQ(reader->role(), control.role) << control.name;
  if (control.role == QAccessible::ComboBox) {
    // On Linux a combo box is named by its text and labelled by its label.
    EXPECT_EQ(widget->accessibleName(), control.accessibleName);
    return;
  }
  // Asked of the interface and not of the widget's property, so that names Qt derives itself, such
  // as a label's own text, are covered.
  EXPECT_EQ(reader->text(QAccessible::Name), control.accessibleName) << control.name;
}

TEST_F(MainWindowTest, EveryControlTellsScreenReadersItsNameAndRole) {
  const std::vector<Described> controls = {
      {"abcFrame1", "Title bar", QAccessible::StaticText},
      {"RxLabel3", "Norvane v1.2", QAccessible::StaticText},
      {"FlatPanel1", "Window buttons", QAccessible::Client},
      {"abcShapeButton1", "Close", QAccessible::Button},
      {"abcShapeButton2", "Minimise", QAccessible::Button},
      {"abcShapeButton3", "About", QAccessible::Button},
      {"abcShapeButton4", "Text page", QAccessible::Button},
      {"abcShapeButton5", "File page", QAccessible::Button},
      {"Image1", "Text page shown", QAccessible::Graphic},
      {"Image2", "File page shown", QAccessible::Graphic},
      {"AlgorithmL", "Algorithm", QAccessible::StaticText},
      {"AlgorithmBox", "Algorithm", QAccessible::ComboBox},
      {"PasswordL", "Password", QAccessible::StaticText},
      {"PasswordBox", "Password", QAccessible::EditableText},
      {"PasswordStrength", "Passphrase strength", QAccessible::ProgressBar},
      {"FlatPanel2", "Text page", QAccessible::Pane},
      {"FlatPanel3", "File page", QAccessible::Pane},
      {"StringsM1", "Input lines", QAccessible::EditableText},
      {"StringsM2", "Output lines", QAccessible::EditableText},
      {"EncryptStrBtn", "Encrypt lines", QAccessible::Button},
      {"DecryptStrBtn", "Decrypt lines", QAccessible::Button},
      {"FlatSpeedButton1", "Copy the upper lines down", QAccessible::Button},
      {"FlatSpeedButton2", "Copy the lower lines up", QAccessible::Button},
      {"FlatSpeedButton3", "Load a text file", QAccessible::Button},
      {"FlatSpeedButton4", "Save the lower lines", QAccessible::Button},
      {"LinesL", "Lines: 0", QAccessible::StaticText},
      {"dir", "Folders", QAccessible::Tree},
      {"fil", "Files", QAccessible::List},
      {"abcLine1", "Separator", QAccessible::Separator},
      {"RxLabel1", "In File", QAccessible::StaticText},
      {"InFileBox", "Input file", QAccessible::EditableText},
      {"RxLabel2", "Out File", QAccessible::StaticText},
      {"OutFileBox", "Output file", QAccessible::EditableText},
      {"EncryptBtn", "Encrypt file", QAccessible::Button},
      {"DecryptBtn", "Decrypt file", QAccessible::Button},
  };
  std::set<QString> listed;
  for (const Described& control : controls) {
    listed.insert(control.name);
    // A name that finds no widget arrives as null and is reported with its row.
    ExpectDescribed(window_->findChild<QWidget*>(control.name), control);
  }
  // The window itself is a frame, and the inner parts that readers list have names too.
  ExpectDescribed(window_.get(), {"MainFrm", "Norvane", QAccessible::Window});
  // The editable field is a widget of its own inside the combo box, and readers can land on it
  // directly, so it needs a name too.
  ExpectDescribed(Find<QComboBox>("AlgorithmBox")->lineEdit(),
                  {"AlgorithmBox's field", "Algorithm", QAccessible::EditableText});
  ExpectDescribed(Find<QTreeView>("dir")->header(),
                  {"dir's header", "Folder", QAccessible::Client});
  using BoxMaker = std::unique_ptr<QMessageBox> (*)(const QString&);
  for (const auto& [make, icon] :
       std::vector<std::pair<BoxMaker, const char*>>{{&MakeErrorBox, "Error"},
                                                     {&MakeInformationBox, "Information"},
                                                     {&MakeQuestionBox, "Question"}}) {
    const std::unique_ptr<QMessageBox> box = make("x");
    // This is the name Qt itself gives the icon's label, so the lookup depends on Qt's internals.
    auto* picture = box->findChild<QLabel*>("qt_msgboxex_icon_label");
    ASSERT_NE(picture, nullptr);
    ExpectDescribed(picture, {"message box icon", icon, QAccessible::Graphic});
  }
  // Each box is labelled by the caption above it.
  for (const auto& [label, box] :
       std::vector<std::pair<const char*, const char*>>{{"AlgorithmL", "AlgorithmBox"},
                                                        {"PasswordL", "PasswordBox"},
                                                        {"RxLabel1", "InFileBox"},
                                                        {"RxLabel2", "OutFileBox"}}) {
    const auto relations =
        QAccessible::queryAccessibleInterface(Find<QWidget>(box))->relations(QAccessible::Label);
    // Exactly one label is required, which also makes the front() below valid.
    ASSERT_EQ(relations.size(), 1) << box;
    EXPECT_EQ(relations.front().first->object(), Find<QWidget>(label)) << box;
  }
  // Every named control of the window is in the table.
  for (QWidget* widget : window_->findChildren<QWidget*>()) {
    // The reverse of the check above: a named control added to the window without a row in the
    // table fails here.
    const QString name = widget->objectName();
    if (widget->window() != window_.get()) continue;        // the About window has its own
    if (name.isEmpty() || name.startsWith(u'q')) continue;  // Qt's own inner parts
    EXPECT_TRUE(listed.count(name)) << name.toStdString() << " is missing from the table";
  }
}

// The page buttons say which page is shown, as checked buttons of one group do.
TEST_F(MainWindowTest, PageButtonsTellScreenReadersWhichPageIsShown) {
  // Also expects the button to be checkable on each call, since a checked state means nothing to a
  // reader otherwise.
  const auto checked = [this](const char* name) {
    const QAccessible::State state =
        QAccessible::queryAccessibleInterface(Find<QWidget>(name))->state();
    EXPECT_TRUE(state.checkable) << name;
    return static_cast<bool>(state.checked);
  };
  // Each button is pressed twice running, because a second press on the shown page's button must
  // not uncheck it.
  for (const char* press : {"abcShapeButton5", "abcShapeButton5", "abcShapeButton4",
                            "abcShapeButton4", "abcShapeButton5"}) {
    Click(press);
    // Turned into a string so that the characters are compared, not two pointers.
    const bool filePage = std::string(press) == "abcShapeButton5";
    EXPECT_EQ(checked("abcShapeButton5"), filePage) << press;
    EXPECT_EQ(checked("abcShapeButton4"), !filePage) << press;
    EXPECT_EQ(Find<QWidget>("FlatPanel3")->isVisible(), filePage) << press;
  }
}

TEST_F(MainWindowTest, AboutWindowTellsScreenReadersItsLinksAndTheirTargets) {
  const std::vector<Described> controls = {
      {"Form1", "About Norvane", QAccessible::Dialog},
      {"CoolLabel1", "Autor:", QAccessible::StaticText},
      {"VasLiquidLabel1", "Norvane Team", QAccessible::StaticText},
      {"abcURLLabel1", "Web page", QAccessible::Link},
      {"abcMouseLabel1", "Write a mail", QAccessible::Link},
  };
  for (const Described& control : controls) {
    // findChild searches only below a widget, so the About window itself has to be given directly.
    ExpectDescribed(control.name == std::string("Form1")
                        ? form1_.get()
                        : form1_->findChild<QWidget*>(QString::fromUtf8(control.name)),
                    control);
  }
  QAccessibleInterface* link =
      QAccessible::queryAccessibleInterface(form1_->findChild<QWidget*>("abcURLLabel1"));
  // A link's target is given as its value, apart from the name that is read out.
  EXPECT_EQ(link->text(QAccessible::Value), "https://www.example.org/");
  // Guards the next check, which calls through this pointer.
  ASSERT_NE(link->actionInterface(), nullptr);
  EXPECT_TRUE(
      link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(MainWindowTest, MinimisingAndRestoringKeepsPagesAndTexts) {
  // Each box gets a different text, so that a mix-up between them would show after restoring.
  SetText("StringsM1", "upper");
  SetText("StringsM2", "lower");
  SetText("PasswordBox", "secret");
  Click("abcShapeButton2");
  EXPECT_TRUE(window_->isMinimized());
  window_->showNormal();
  EXPECT_FALSE(window_->isMinimized());
  EXPECT_EQ(Text("StringsM1"), "upper");
  EXPECT_EQ(Text("StringsM2"), "lower");
  EXPECT_EQ(Text("PasswordBox"), "secret");
  EXPECT_TRUE(Find<QWidget>("FlatPanel2")->isVisible());
}

}  // namespace
}  // namespace norvane::test
