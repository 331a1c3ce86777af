// The strength bar under the passphrase box and the box's passphrase generator.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "app/commands/passphrase_generator.h"
#include "app/gui/generated_passphrase_dialog.h"
#include "app/gui/strength_bar.h"
#include "tests/app/gui/window_fixture.h"

namespace norvane::test {
namespace {

using namespace std::chrono_literals;

class PassphraseStrengthTest : public WindowTest {
 protected:
  // The colour the bar shows at x, from what it draws on screen.
  QColor ShownAt(int x) {
    auto* bar = Find<StrengthBar>("PasswordStrength");
    return bar->grab().toImage().pixelColor(x, bar->height() / 2);
  }

  // Chooses the entry from the passphrase box's own context menu, as the user does.
  void ChooseGenerate() {
    auto* box = Find<QLineEdit>("PasswordBox");
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* action : menu->actions()) {
        if (action->objectName() == "GeneratePassphrase") {
          // The entry names its key after a tab, where menus show keys.
          EXPECT_EQ(action->text(), "Generate passphrase\tCtrl+G");
          action->trigger();
          chosen = true;
        }
      }
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &event);
    EXPECT_TRUE(chosen);
  }

  GeneratedPassphraseDialog* Dialog() {
    return window_->findChild<GeneratedPassphraseDialog*>("GeneratedPassphraseDialog");
  }
};

TEST_F(PassphraseStrengthTest, TheBarSitsUnderTheBoxInTheHeaderAndMovesNothing) {
  const QRect box = Find<QWidget>("PasswordBox")->geometry();
  const QRect bar = Find<QWidget>("PasswordStrength")->geometry();
  EXPECT_EQ(box, QRect(296, 48, 185, 22));
  EXPECT_EQ(bar.left(), box.left());
  EXPECT_EQ(bar.width(), box.width());
  EXPECT_GT(bar.top(), box.bottom());
  EXPECT_LE(bar.height(), 4);
  // Above the pages, clear of every other control.
  EXPECT_LT(bar.bottom(), Find<QWidget>("FlatPanel2")->geometry().top());
  for (QWidget* other : window_->findChildren<QWidget*>()) {
    if (other == Find<QWidget>("PasswordStrength") || other->parentWidget() != window_.get() ||
        !other->isVisible()) {
      continue;
    }
    EXPECT_FALSE(other->geometry().intersects(bar)) << other->objectName().toStdString();
  }
  EXPECT_EQ(Find<QWidget>("PasswordStrength")->focusPolicy(), Qt::NoFocus);
}

TEST_F(PassphraseStrengthTest, TheBarFollowsTheTextFromRedForWeakToGreenForStrong) {
  struct Case {
    QString typed;
    StrengthClass strength;
    int filledQuarters;
    const char* tooltip;
  };
  const std::vector<Case> cases = {
      {"password", StrengthClass::Weak, 1,
       "Passphrase strength: weak. One GPU finds it in less than a second."},
      {"Tr0ub4dor&3", StrengthClass::Weak, 1,
       "Passphrase strength: weak. One GPU finds it in 2 seconds."},
      {"u9#Lq$2v!Xe7@Rk^pW4z&Nf8*Tj3%Hb6", StrengthClass::Strong, 4, nullptr},
  };
  auto* bar = Find<StrengthBar>("PasswordStrength");
  auto* box = Find<QLineEdit>("PasswordBox");
  const QColor silver(0xC0, 0xC0, 0xC0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(bar->Strength(), c.strength);
    EXPECT_EQ(bar->value(), c.filledQuarters);
    if (c.tooltip != nullptr) {
      EXPECT_EQ(bar->toolTip(), c.tooltip);
    }
    // Filled from the left in the class's colour, the rest a silver groove.
    const int inFill = bar->width() * c.filledQuarters / 4 - 2;
    EXPECT_EQ(ShownAt(1), StrengthBar::ColourOf(c.strength));
    EXPECT_EQ(ShownAt(inFill), StrengthBar::ColourOf(c.strength));
    if (c.filledQuarters < 4) {
      EXPECT_EQ(ShownAt(bar->width() - 2), silver);
    }
  }
  // Red for weak, green for strong.
  const QColor weak = StrengthBar::ColourOf(StrengthClass::Weak);
  const QColor strong = StrengthBar::ColourOf(StrengthClass::Strong);
  EXPECT_GT(weak.red(), 2 * weak.green());
  EXPECT_GT(strong.green(), 2 * strong.red());
  EXPECT_TRUE(bar->toolTip().startsWith("Passphrase strength: strong. One GPU finds it in "));
  // An empty box shows an empty groove.
  box->clear();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(ShownAt(1), silver);
}

// A keyboard or screen-reader user gets the class and time without the mouse: as the bar's
// value text and as the box's status while it has the focus. (The value-changed event that
// announces a change reaches no one here: the offscreen platform has no active reader.)
TEST_F(PassphraseStrengthTest, TheStrengthIsToldInWordsWithoutAMouse) {
  auto* bar = Find<StrengthBar>("PasswordStrength");
  auto* box = Find<QLineEdit>("PasswordBox");
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->text(QAccessible::Value), "");
  const QString words = "Passphrase strength: weak. One GPU finds it in 2 seconds.";
  box->setFocus();
  QTest::keyClicks(box, "Tr0ub4dor&3");
  EXPECT_EQ(reader->text(QAccessible::Value), words);
  ASSERT_NE(reader->valueInterface(), nullptr);
  EXPECT_EQ(reader->valueInterface()->currentValue().toInt(), 1);
  EXPECT_EQ(box->accessibleDescription(), words);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), words);

  // Focus elsewhere and back: the status shows again.
  QToolTip::hideText();
  Find<QWidget>("StringsM1")->setFocus();
  box->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), words);
  box->clear();
  EXPECT_EQ(reader->text(QAccessible::Value), "");
  EXPECT_EQ(box->accessibleDescription(), "");
}

TEST(StrengthWords, LargeTimesAreWrittenInWords) {
  const std::vector<std::pair<double, QString>> cases = {
      {3.4e17 * kSecondsPerYear, "more than a billion years"},
      {2e15 * kSecondsPerYear, "more than a billion years"},
      {4.5e9 * kSecondsPerYear, "4.5 billion years"},
      {2 * kSecondsPerYear, "2 years"},
  };
  for (const auto& [seconds, words] : cases) EXPECT_EQ(StrengthBar::DurationText(seconds), words);
}

TEST_F(PassphraseStrengthTest, GenerateFillsTheBoxAndShowsThePassphraseOnce) {
  ChooseGenerate();
  const QString generated = Text("PasswordBox");
  ASSERT_EQ(generated.size(), 20);
  for (const QChar c : generated) EXPECT_TRUE(c >= u'!' && c <= u'~') << generated.toStdString();
  EXPECT_EQ(Find<StrengthBar>("PasswordStrength")->Strength(), StrengthClass::Strong);
  GeneratedPassphraseDialog* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->findChild<QLabel*>("GeneratedPassphrase")->text(), generated);
  EXPECT_EQ(dialog->findChild<QLabel*>("GeneratedPassphrase")->textFormat(), Qt::PlainText);
  // Closing it is the end of it: the passphrase is not shown again.
  dialog->findChild<QPushButton*>("CloseGenerated")->click();
  EXPECT_TRUE(QTest::qWaitFor([this] { return Dialog() == nullptr; }));

  ChooseGenerate();
  EXPECT_NE(Text("PasswordBox"), generated);
  dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("GeneratedPassphrase")->text(), Text("PasswordBox"));
  dialog->close();
}

TEST_F(PassphraseStrengthTest, CopyClearsTheClipboardAfterAWhileUnlessItHoldsSomethingElse) {
  EXPECT_EQ(GeneratedPassphraseDialog::ClipboardHold(), 30s);
  GeneratedPassphraseDialog::SetClipboardHold(200ms);
  QClipboard* clipboard = QGuiApplication::clipboard();

  ChooseGenerate();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->findChild<QPushButton*>("CopyGenerated")->click();
  EXPECT_EQ(clipboard->text(), Text("PasswordBox"));
  EXPECT_TRUE(QTest::qWaitFor([clipboard] { return clipboard->text().isEmpty(); }, 5000));

  // Something the user copied meanwhile stays.
  Dialog()->findChild<QPushButton*>("CopyGenerated")->click();
  EXPECT_EQ(clipboard->text(), Text("PasswordBox"));
  clipboard->setText("the user's own text");
  QTest::qWait(400);
  EXPECT_EQ(clipboard->text(), "the user's own text");
  Dialog()->close();
  clipboard->clear();
  GeneratedPassphraseDialog::SetClipboardHold(30s);
}

}  // namespace
}  // namespace norvane::test
