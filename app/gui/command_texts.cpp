#include "app/gui/command_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace norvane {

namespace {

constexpr char kContext[] = "norvane::CommandTexts";

// How a file command ends: the outcomes' texts, with %1, %2 and %3 where they put a name or
// a number. The errors' texts are those of ErrorPattern.
const char* const kOutcomeTexts[] = {
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "File encrypted"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "File decrypted"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Please enter an in filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Please enter an out filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "The out filename must be different from the in filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Unable to open the in file"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Unable to open then out file"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Incorrect passphrase"),
};

// The translation of an English pattern with the arguments put in, in one pass, so a name
// that holds "%2" stays as it is; `asIs` when the window's language has no translation for it.
QString Translated(const char* english, const QStringList& arguments, const QString& asIs) {
  const QString translated = QCoreApplication::translate(kContext, english);
  if (translated == QString::fromUtf8(english)) return asIs;
  QString result;
  static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
  qsizetype done = 0;
  for (auto it = placeholder.globalMatch(translated); it.hasNext();) {
    const auto slot = it.next();
    const qsizetype index = slot.captured(1).toInt() - 1;
    result += translated.mid(done, slot.capturedStart() - done);
    result += index < arguments.size() ? arguments.at(index) : slot.captured();
    done = slot.capturedEnd();
  }
  return result + translated.mid(done);
}

struct Pattern {
  const char* english;
  QRegularExpression match;  // the English text with a capture for every %n
  qsizetype literal;         // how many of its characters are not placeholders
};

Pattern PatternOf(const char* text) {
  static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
  const QString english = QString::fromUtf8(text);
  QString expression = QStringLiteral("^");
  qsizetype done = 0;
  qsizetype literal = 0;
  for (auto it = placeholder.globalMatch(english); it.hasNext();) {
    const auto found = it.next();
    expression += QRegularExpression::escape(english.mid(done, found.capturedStart() - done));
    expression += QStringLiteral("(.*?)");
    literal += found.capturedStart() - done;
    done = found.capturedEnd();
  }
  expression += QRegularExpression::escape(english.mid(done)) + u'$';
  literal += english.size() - done;
  return {text, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption),
          literal};
}

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> built;
    for (const char* text : kOutcomeTexts) built.push_back(PatternOf(text));
    for (int code = 0; code < kErrorCodeCount; ++code) {
      built.push_back(PatternOf(ErrorPattern(static_cast<ErrorCode>(code))));
    }
    return built;
  }();
  return patterns;
}

}  // namespace

QString TranslatedCommandText(const QString& english) {
  // Where a text fits more than one pattern ("%1: %2" fits many), the one that spells out the
  // most of it is the text's own.
  const Pattern* best = nullptr;
  QStringList parts;
  for (const Pattern& pattern : Patterns()) {
    if (best != nullptr && pattern.literal <= best->literal) continue;
    const QRegularExpressionMatch found = pattern.match.match(english);
    if (!found.hasMatch()) continue;
    best = &pattern;
    parts = found.capturedTexts();
    parts.removeFirst();
  }
  if (best == nullptr) return english;
  return Translated(best->english, parts, english);
}

QString TranslatedError(const Exception& error) {
  QStringList arguments;
  for (const std::string& argument : error.Arguments()) {
    arguments.push_back(QString::fromStdString(argument));
  }
  return Translated(ErrorPattern(error.Code()), arguments, QString::fromUtf8(error.what()));
}

}  // namespace norvane
