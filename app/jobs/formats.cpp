#include "app/jobs/file_format.h"

namespace norvane::jobs {

std::span<const FileFormat* const> Formats() noexcept {
  static const FileFormat* const formats[] = {&AgeFormat(), &ContainerFormat()};
  return formats;
}

const FileFormat& FormatNamed(Format format) noexcept {
  return format == Format::Age ? AgeFormat() : ContainerFormat();
}

Format NameOf(const FileFormat& format) noexcept {
  return &format == &AgeFormat() ? Format::Age : Format::Container;
}

}  // namespace norvane::jobs
