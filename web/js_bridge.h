#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/age/byte_stream.h"
#include "app/commands/file_commands.h"

namespace norvane::web {

// The page's side of a job: where results go and who is asked whether to go on. The
// JavaScript that runs the engine (a Web Worker on the page, node in the tests) supplies
// the three functions behind these.

// Hands bytes of the result to the page, which copies them before this returns.
void EmitOutput(const std::uint8_t* data, std::size_t size);
// Hands one line of text output to the page (UTF-8, without a line break).
void EmitLine(std::string_view utf8);
// Lets the page show how far it has read the input (it counts that itself); false when the
// page cancels the job.
bool ReportProgress();

// The same as an age sink and as a progress callback.
class PageSink : public age::ByteSink {
 public:
  void Write(const std::uint8_t* data, std::size_t size) override { EmitOutput(data, size); }
};
ProgressCallback PageProgress();

}  // namespace norvane::web
