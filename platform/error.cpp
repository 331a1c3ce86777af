#include "platform/error.h"

#include <cstddef>
#include <string_view>

namespace norvane {

std::string ErrorText(ErrorCode code, const std::vector<std::string>& arguments) {
  const std::string_view pattern = ErrorPattern(code);
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (pattern[i] == '%' && next >= '1' && next <= '9') {
      const auto index = static_cast<std::size_t>(next - '1');
      if (index < arguments.size()) {
        text += arguments[index];
        ++i;
        continue;
      }
    }
    text += pattern[i];
  }
  return text;
}

Exception::Exception(ErrorCode code, std::vector<std::string> arguments)
    : code_(code), arguments_(std::move(arguments)), message_(ErrorText(code_, arguments_)) {}

}  // namespace norvane
