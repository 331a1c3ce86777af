#include "app/gui/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace norvane {

namespace {

// Installed beside the program, then the copy built into it: an installed translation can
// be brought up to date without building the program again.
bool LoadOwn(QTranslator& translator, const QLocale& locale) {
  const QString installed =
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/norvane/translations");
  for (const QString& folder : {installed, QStringLiteral(":/translations")}) {
    if (translator.load(locale, QStringLiteral("norvane"), QStringLiteral("_"), folder)) {
      return true;
    }
  }
  return false;
}

}  // namespace

WindowLanguage::WindowLanguage(const QLocale& locale) {
  ownInstalled_ = LoadOwn(own_, locale) && QCoreApplication::installTranslator(&own_);
  // Qt's texts follow only when Norvane's do, so a window never mixes two languages.
  if (!ownInstalled_) return;
  qtInstalled_ = qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&qt_);
}

WindowLanguage::~WindowLanguage() {
  if (qtInstalled_) QCoreApplication::removeTranslator(&qt_);
  if (ownInstalled_) QCoreApplication::removeTranslator(&own_);
}

}  // namespace norvane
