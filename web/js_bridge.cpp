#include "web/js_bridge.h"

#include <emscripten.h>

// Module.nvOutput, nvLine and nvProgress are set by the script that loads the engine; the
// bytes are copied out of the heap before the call returns, so the engine may wipe them.
EM_JS(void, nv_js_output, (const std::uint8_t* data, std::size_t size),
      { Module.nvOutput(HEAPU8.subarray(data, data + size)); });
EM_JS(void, nv_js_line, (const char* data, std::size_t size),
      { Module.nvLine(UTF8ToString(data, size)); });
EM_JS(int, nv_js_progress, (), { return Module.nvProgress() ? 1 : 0; });

namespace norvane::web {

void EmitOutput(const std::uint8_t* data, std::size_t size) {
  if (size > 0) nv_js_output(data, size);
}

void EmitLine(std::string_view utf8) {
  nv_js_line(utf8.data(), utf8.size());
}

bool ReportProgress() {
  return nv_js_progress() != 0;
}

ProgressCallback PageProgress() {
  return [](std::uint64_t, std::uint64_t) { return ReportProgress(); };
}

}  // namespace norvane::web
