#include "tests/app/gui/window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace norvane::test {

void WindowTest::SetUp() {
  window_ = std::make_unique<TMainFrm>(presenter_);
  form1_ = std::make_unique<TForm1>(window_.get());
  window_->SetAboutWindow(form1_.get());
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::TearDown() {
  form1_.reset();
  window_.reset();
}

bool WindowTest::Activate() {
  window_->activateWindow();
  return QTest::qWaitFor([this] { return QApplication::activeWindow() == window_.get(); });
}

void WindowTest::Click(const char* buttonName) {
  auto* button = Find<QAbstractButton>(buttonName);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

QString WindowTest::Text(const char* boxName) {
  if (auto* lines = window_->findChild<QPlainTextEdit*>(QString::fromUtf8(boxName))) {
    return lines->toPlainText();
  }
  auto* box = Find<QLineEdit>(boxName);
  return box != nullptr ? box->text() : QString();
}

void WindowTest::SetText(const char* boxName, const QString& text) {
  if (auto* lines = window_->findChild<QPlainTextEdit*>(QString::fromUtf8(boxName))) {
    lines->setPlainText(text);
    return;
  }
  if (auto* box = Find<QLineEdit>(boxName)) box->setText(text);
}

ScratchFolder::ScratchFolder() {
  EXPECT_TRUE(dir_.isValid());
}

QString ScratchFolder::Path() const {
  return dir_.path() + u'/';
}

void ScratchFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(File(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ScratchFolder::Read(const QString& name) const {
  QFile file(File(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace norvane::test
