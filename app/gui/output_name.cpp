#include "app/gui/output_name.h"

#include <QFile>

#include "app/jobs/file_job.h"

namespace norvane {

namespace {

const QString kContainerEnding = QStringLiteral("~nrv");
const QString kAgeEnding = QStringLiteral(".age");
const QString kDecryptedEnding = QStringLiteral(".decrypted");

// path without ending, unless that leaves the last name of the path empty.
QString WithoutEnding(const QString& path, const QString& ending) {
  if (!path.endsWith(ending)) return path + kDecryptedEnding;
  const QString shorter = path.chopped(ending.size());
  if (shorter.isEmpty() || shorter.endsWith(u'/')) return path + kDecryptedEnding;
  return shorter;
}

}  // namespace

InputKind KindOfFile(const QString& path) {
  if (path.isEmpty()) return InputKind::Plain;
  if (jobs::FormatOf(jobs::Endpoint::Named(QFile::encodeName(path).toStdString())) ==
      jobs::Format::Age) {
    return InputKind::AgeFile;
  }
  if (path.endsWith(kContainerEnding)) return InputKind::Container;
  return InputKind::Plain;
}

QString ProposedOutName(const QString& path, InputKind kind) {
  switch (kind) {
    case InputKind::Container:
      return WithoutEnding(path, kContainerEnding);
    case InputKind::AgeFile:
      return WithoutEnding(path, kAgeEnding);
    case InputKind::Plain:
      break;
  }
  return path + kContainerEnding;
}

}  // namespace norvane
