#include "app/gui/strength_bar.h"

#include <QAccessible>
#include <QLocale>
#include <QPainter>

#include "app/gui/look.h"
#include "app/gui/passphrase_bytes.h"

namespace norvane {

namespace {

constexpr int kSteps = 4;  // one a class

int StepOf(StrengthClass strength) {
  return static_cast<int>(strength) + 1;
}

// "4.5" as the window's language writes it.
QString LocalAmount(const std::string& amount) {
  QString text = QString::fromStdString(amount);
  return text.replace(u'.', QLocale().decimalPoint());
}

}  // namespace

StrengthBar::StrengthBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, kSteps);
  setTextVisible(false);
  ShowStrengthOf(QString());
}

void StrengthBar::ShowStrengthOf(const QString& text) {
  StrengthEstimate estimate;
  {
    const SecretBytes utf8 = Utf8Bytes(text);
    estimate = EstimatePassphrase(utf8.View(), PassphraseFormat::Container());
  }
  strength_ = estimate.strength;
  empty_ = text.isEmpty();
  setValue(empty_ ? 0 : StepOf(strength_));
  const QString tip = tr("Passphrase strength: %1. One GPU finds it in %2.")
                          .arg(ClassText(strength_), DurationText(estimate.secondsToFind));
  setToolTip(tip);
  setAccessibleDescription(tip);
  update();
  const QString words = empty_ ? QString() : tip;
  if (words == words_) return;
  words_ = words;
  QAccessibleValueChangeEvent changed(this, value());
  QAccessible::updateAccessibility(&changed);
  Q_EMIT WordsChanged(words_);
}

QColor StrengthBar::ColourOf(StrengthClass strength) {
  switch (strength) {
    case StrengthClass::Weak:
      return {0xD0, 0x20, 0x20};
    case StrengthClass::Fair:
      return {0xE8, 0x90, 0x10};
    case StrengthClass::Good:
      return {0xA0, 0xC0, 0x20};
    case StrengthClass::Strong:
      return {0x20, 0xA0, 0x30};
  }
  return {};
}

QString StrengthBar::ClassText(StrengthClass strength) {
  switch (strength) {
    case StrengthClass::Weak:
      return tr("weak");
    case StrengthClass::Fair:
      return tr("fair");
    case StrengthClass::Good:
      return tr("good");
    case StrengthClass::Strong:
      return tr("strong");
  }
  return {};
}

QString StrengthBar::DurationText(double seconds) {
  const DurationParts parts = DescribeDurationParts(seconds);
  const QString amount = LocalAmount(parts.amount);
  const bool one = parts.amount == "1";
  switch (parts.unit) {
    case DurationUnit::LessThanASecond:
      return tr("less than a second");
    case DurationUnit::Seconds:
      return (one ? tr("%1 second") : tr("%1 seconds")).arg(amount);
    case DurationUnit::Minutes:
      return (one ? tr("%1 minute") : tr("%1 minutes")).arg(amount);
    case DurationUnit::Hours:
      return (one ? tr("%1 hour") : tr("%1 hours")).arg(amount);
    case DurationUnit::Days:
      return (one ? tr("%1 day") : tr("%1 days")).arg(amount);
    case DurationUnit::Years:
      return (one ? tr("%1 year") : tr("%1 years")).arg(amount);
    case DurationUnit::PowerOfTenYears:
      // Beyond a thousand billion years a number only says "never" in a harder way.
      return tr("more than a billion years");
    case DurationUnit::ThousandYears:
      return tr("%1 thousand years").arg(amount);
    case DurationUnit::MillionYears:
      return tr("%1 million years").arg(amount);
    case DurationUnit::BillionYears:
      return tr("%1 billion years").arg(amount);
  }
  return {};
}

// A silver groove, filled from the left by a quarter for each class from weak up.
void StrengthBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), look::kSilver);
  if (empty_) return;
  const int filled = width() * StepOf(strength_) / kSteps;
  painter.fillRect(QRect(0, 0, filled, height()), ColourOf(strength_));
}

}  // namespace norvane
