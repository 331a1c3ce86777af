#include "app/gui/output_name.h"

#include <QFile>

#include "app/jobs/file_job.h"
#include "app/jobs/out_names.h"

namespace norvane {

namespace {

// Names go to the front door as the file system spells them, and come back the same way.
std::string FileSystemName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

InputKind KindOfFile(const QString& path) {
  if (path.isEmpty()) return InputKind::Plain;
  const std::string name = FileSystemName(path);
  if (jobs::FormatOf(jobs::Endpoint::Named(name)) == jobs::Format::Age) return InputKind::AgeFile;
  if (name.ends_with(jobs::EndingOf(jobs::Format::Container))) return InputKind::Container;
  return InputKind::Plain;
}

QString ProposedOutName(const QString& path, InputKind kind) {
  const jobs::Action action =
      kind == InputKind::Plain ? jobs::Action::Encrypt : jobs::Action::Decrypt;
  const jobs::Format format =
      kind == InputKind::AgeFile ? jobs::Format::Age : jobs::Format::Container;
  return QFile::decodeName(
      QByteArray::fromStdString(jobs::ProposedOutName(action, FileSystemName(path), format)));
}

}  // namespace norvane
