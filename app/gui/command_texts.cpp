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
    // Opening an age file.
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Not an age file"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Unsupported age file version"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "The age file is not encrypted with a passphrase"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "The age file asks for scrypt work factor %1, more than the allowed maximum "
                      "of %2; a higher maximum work factor opens it"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Not enough memory for scrypt work factor %1"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "The cryptographic library could not start"),
    // Its header as written.
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: a recipient line has an empty or invalid argument"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age file: a header line is too long"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age file: the header ends before its MAC"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age file: the header is too long"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: a recipient body line is too long"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: a recipient body is not canonical Base64"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: the header MAC line is malformed"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: a header line is neither a recipient nor the MAC"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age file: the header has no recipient"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: a passphrase recipient must be the only one"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: the passphrase recipient is malformed"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: the passphrase recipient's salt is malformed"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: the passphrase recipient's work factor is malformed"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age file: the passphrase recipient's body has the wrong length"),
    // Its MAC and its chunks.
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: the header does not match its MAC"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: the file ends before its payload"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: the file ends before its first chunk"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: the last chunk is empty"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: the file ends inside a chunk"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: the file ends before its last chunk"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: there is data after the last chunk"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged or altered age file: chunk %1 does not authenticate"),
    // Its ASCII armor, once the window has seen the begin line.
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: text before the begin line"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: nothing after the begin line"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age armor: the begin line reads %1, not "
                      "'-----BEGIN AGE ENCRYPTED FILE-----'"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: text after the end line"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: no end line"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age armor: a line is longer than 64 columns"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts",
                      "Damaged age armor: no data between the begin and end lines"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: a short line before the end"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: a line of the wrong length"),
    QT_TRANSLATE_NOOP("norvane::CommandTexts", "Damaged age armor: the Base64 is not canonical"),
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
