#include "app/gui/command_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace norvane {

namespace {

constexpr char kContext[] = "norvane::CommandTexts";

// Every text the commands show, with %1, %2 and %3 where they put a name or a number.
const char* const kTexts[] = {
    // How a file command ends.
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "File encrypted"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "File decrypted"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Please enter an in filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Please enter an out filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "The out filename must be different from the in filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Unable to open the in file"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Unable to open then out file"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Incorrect passphrase"),
    // Errors of reading and writing files.
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "File not found"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Invalid filename"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Too many open files"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "File access denied"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Disk full"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "I/O error %1"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Read beyond end of file"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Operation cancelled"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "List index out of bounds (%1)"),
    // Text files and text commands.
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Cannot open file %1"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Cannot create file %1"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Text exceeds memo capacity"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Base64: Incorrect string format"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "%1: Not initialized"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "%1: Invalid key size - %2"),
    // The character set of lines and passphrases.
    QT_TRANSLATE_NOOP(
        "norvane::CommandTexts",
        "Line %1: the character \"%2\" (%3) is not in the Windows-1252 character set"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Line %1 is not valid UTF-8 text"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "The passphrase is longer than %1 characters"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Character %1 of the passphrase is not in the Windows-1252 character set"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "The passphrase is not valid UTF-8 text"),
};

struct Pattern {
  const char* english;
  QRegularExpression match;  // the English text with a capture for every %n
};

const std::vector<Pattern>& Patterns() {
  static const std::vector<Pattern> patterns = [] {
    std::vector<Pattern> built;
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (const char* text : kTexts) {
      const QString english = QString::fromUtf8(text);
      QString expression = QStringLiteral("^");
      qsizetype done = 0;
      for (auto it = placeholder.globalMatch(english); it.hasNext();) {
        const auto found = it.next();
        expression += QRegularExpression::escape(english.mid(done, found.capturedStart() - done));
        expression += QStringLiteral("(.*?)");
        done = found.capturedEnd();
      }
      expression += QRegularExpression::escape(english.mid(done)) + u'$';
      built.push_back(
          {text, QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)});
    }
    return built;
  }();
  return patterns;
}

}  // namespace

QString TranslatedCommandText(const QString& english) {
  for (const Pattern& pattern : Patterns()) {
    const QRegularExpressionMatch found = pattern.match.match(english);
    if (!found.hasMatch()) continue;
    const QString translated = QCoreApplication::translate(kContext, pattern.english);
    if (translated == QString::fromUtf8(pattern.english)) return english;
    QStringList parts = found.capturedTexts();
    parts.removeFirst();
    QString text = translated;
    // One pass over the placeholders, so a name that holds "%2" stays as it is.
    QString result;
    const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
      const auto slot = it.next();
      const qsizetype index = slot.captured(1).toInt() - 1;
      result += text.mid(done, slot.capturedStart() - done);
      result += index < parts.size() ? parts.at(index) : slot.captured();
      done = slot.capturedEnd();
    }
    return result + text.mid(done);
  }
  return english;
}

}  // namespace norvane
