#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cerrno>

#include "app/age/age_errors.h"
#include "app/commands/errors.h"
#include "app/gui/command_texts.h"
#include "app/gui/window_language.h"

namespace norvane::test {
namespace {

constexpr char kContext[] = "norvane::CommandTexts";

QStringList Placeholders(const QString& text) {
  QStringList found;
  static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
  for (auto it = placeholder.globalMatch(text); it.hasNext();)
    found.push_back(it.next().captured());
  found.sort();
  found.removeDuplicates();
  return found;
}

TEST(ErrorTranslation, EveryCodeHasAGermanAndAFrenchTextWithTheSamePlaceholders) {
  for (const QLocale::Language language : {QLocale::German, QLocale::French}) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QLocale(language), QStringLiteral("norvane"), QStringLiteral("_"),
                                QStringLiteral(":/translations")));
    for (int code = 0; code < kErrorCodeCount; ++code) {
      const char* english = ErrorPattern(static_cast<ErrorCode>(code));
      const QString translated = translator.translate(kContext, english);
      EXPECT_FALSE(translated.isEmpty())
          << QLocale::languageToString(language).toStdString() << " lacks \"" << english << '"';
      EXPECT_EQ(Placeholders(translated), Placeholders(QString::fromUtf8(english))) << english;
    }
  }
}

TEST(ErrorTranslation, GoesByTheCodeAndKeepsTheArgumentsAsTheyAre) {
  // A file name that reads like another error, or holds a placeholder, changes nothing.
  const Exception named(ErrorCode::CannotOpenFile, {"Blowfish: Invalid key size - %2"});
  const age::AgeError chunk(ErrorCode::AgeChunkNotAuthentic, {"7"});
  EXPECT_EQ(TranslatedError(named), QString::fromUtf8(named.what()));
  EXPECT_EQ(TranslatedError(InOutError::FromSystemError(EIO)),
            QStringLiteral("I/O error %1").arg(EIO));

  const WindowLanguage german{QLocale(QLocale::German, QLocale::Germany)};
  const QString file = TranslatedError(named);
  EXPECT_NE(file, QString::fromUtf8(named.what()));
  EXPECT_TRUE(file.contains(QStringLiteral("Blowfish: Invalid key size - %2")))
      << file.toStdString();
  EXPECT_NE(file, TranslatedError(
                      Exception(ErrorCode::CannotCreateFile, {"Blowfish: Invalid key size - %2"})));
  const QString chunkText = TranslatedError(chunk);
  EXPECT_TRUE(chunkText.contains(u'7')) << chunkText.toStdString();
  EXPECT_FALSE(chunkText.contains(QStringLiteral("%1"))) << chunkText.toStdString();
}

}  // namespace
}  // namespace norvane::test
