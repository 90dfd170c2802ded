// The sanitizers' options for the sanitized build (make test-sanitize), linked into every program it builds, so
// that they hold however the program is started: by ctest, by the case runner or by hand. Any report ends the
// program with exit status 1, which fails the unit test or the end-to-end case that ran it; the environment's
// ASAN_OPTIONS and UBSAN_OPTIONS still override single options.
//
// ADOL-C, Boost and GoogleTest are linked as built by Debian, without sanitizers: errors inside them go unseen,
// and they raise no false report in ours (the suite passes with leak detection on and no suppressions), so none
// is listed here.

extern "C" {

const char* __asan_default_options() {
  return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
         "strict_init_order=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

}  // extern "C"
