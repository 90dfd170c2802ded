// The sanitizers' options for the sanitized build (make test-sanitize), linked into every program it builds, so
// that the options hold however the program is started: by ctest, by the case runner or by hand.
// Every report ends the program with a failure; the environment's *SAN_OPTIONS still override these.

extern "C" {

const char* __asan_default_options() {
  return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
         "strict_init_order=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Leaks that are not ours. A suppression matches when any frame of the allocation's stack lies in the named
// library, so only libraries that korvel does not call back from are named.
const char* __lsan_default_suppressions() { return ""; }

}  // extern "C"
