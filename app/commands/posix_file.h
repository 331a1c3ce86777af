#pragma once

#include <cstddef>

#include "platform/file.h"

namespace norvane {

// The file calls under their older names, for the code that still holds plain descriptors
// (the terminal and the standard streams of the CLI); everything else uses platform/file.h.
using platform::InputFile;
using platform::SetInterruptedQuery;
using platform::ThrowIfInterrupted;

// An owned descriptor: a File that also gives its number.
class FileDescriptor : public platform::File {
 public:
  using File::File;
  int Get() const noexcept { return static_cast<int>(Native()); }
};

inline std::size_t ReadFully(int fd, void* data, std::size_t size) {
  return platform::ReadFully(platform::FileView(fd), data, size);
}

inline void WriteFully(int fd, const void* data, std::size_t size) {
  platform::WriteFully(platform::FileView(fd), data, size);
}

}  // namespace norvane
