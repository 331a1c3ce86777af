// Linked into the targets that start threads for every input. AddressSanitizer maps an
// alternate signal stack for every new thread and unmaps it when the thread ends; on a busy
// machine that made starting and joining a thread some six times slower. The code under test
// does not recurse, so the report a stack overflow would get from that stack is not worth
// it. ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() {
  return "use_sigaltstack=0";
}
