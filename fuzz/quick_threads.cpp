// Linked into the targets that start threads for every input. AddressSanitizer gives each new
// thread an alternate signal stack, mapped and unmapped with it, which made a thread's start
// cost several hundred microseconds and the threaded targets wait on little else. The code
// under test does not recurse, so the report a stack overflow would get from that stack is
// not worth it. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {
  return "use_sigaltstack=0";
}
