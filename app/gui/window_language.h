#pragma once

#include <QLocale>
#include <QTranslator>

namespace norvane {

// The window's language: Norvane's own translation for the locale and Qt's, for the texts
// of Qt's dialogs and the names of keys. Both are removed again when this goes. English
// needs no translation; for a language without one the window stays English.
class WindowLanguage {
 public:
  explicit WindowLanguage(const QLocale& locale);
  ~WindowLanguage();
  WindowLanguage(const WindowLanguage&) = delete;
  WindowLanguage& operator=(const WindowLanguage&) = delete;

  // Whether Norvane's own translation for the locale was found.
  bool Translated() const { return ownInstalled_; }

 private:
  QTranslator own_;
  QTranslator qt_;
  bool ownInstalled_ = false;
  bool qtInstalled_ = false;
};

}  // namespace norvane
