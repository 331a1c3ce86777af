#pragma once

namespace norvane::platform {

// Whether this build can start threads: the browser edition built without pthreads cannot,
// and runs every job on the calling thread instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace norvane::platform
