#pragma once

#include "app/commands/file_commands.h"
#include "app/jobs/file_job.h"

namespace norvane::jobs {

// What the front door's named half asks of a file format: its own file commands, which write
// the result beside the out name and name it once it is whole.
class NamedFileFormat {
 public:
  virtual ~NamedFileFormat() = default;
  virtual FileCommandOutcome EncryptFile(const FileJob& job) const = 0;
  virtual FileCommandOutcome DecryptFile(const FileJob& job) const = 0;
  // Re-encrypts the named file in place.
  virtual JobOutcome Rekey(const FileJob& job) const = 0;
};

// The formats, each made once.
const NamedFileFormat& ContainerFiles();
const NamedFileFormat& AgeFiles();

}  // namespace norvane::jobs
