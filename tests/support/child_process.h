#pragma once

#include <functional>
#include <string>

namespace norvane::test {

// Runs body in a child process, so whatever it changes about the process (limits, the user it
// runs as) stays there, and returns what body returned or the message of what it threw. When
// asUnprivileged is set and this process runs as root, the child first becomes the user and
// group nobody, whom permission bits bind; folder is then given to nobody so the child may
// work in it.
std::string InChild(const std::function<std::string()>& body, bool asUnprivileged = false,
                    const std::string& folder = {});

// What ends a call: the message of the exception it throws, or "no error".
std::string MessageOf(const std::function<void()>& call);

}  // namespace norvane::test
