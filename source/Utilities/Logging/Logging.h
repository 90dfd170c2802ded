// The one writer of log lines, warnings and the fatal error blocks.
#ifndef KORVEL_UTILITIES_LOGGING_LOGGING_H_
#define KORVEL_UTILITIES_LOGGING_LOGGING_H_

#include <sstream>
#include <stdexcept>
#include <string>

namespace korvel {
namespace utilities {

// Raised instead of ending the process when a test asked for it, so that unit tests can
// check the text of a fatal error.
class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& block, const std::string& message) : std::runtime_error(message), block_(block) {}
  // The whole error block as it would have been written.
  const std::string& block() const { return block_; }

 private:
  std::string block_;
};

class Logging {
 public:
  static Logging& Instance();
  virtual ~Logging() = default;

  // Writes the message and a newline, and flushes, only in debug mode.
  void Log(const std::string& message);
  // Writes the message and a newline whatever the debug flag, and flushes.
  void LogAlways(const std::string& message);
  // True when debug lines are written; read anew each time.
  static bool DebugEnabled();

  // Flushes standard output. Once a write to it or the flush has failed, the run's output is incomplete, and the
  // run must not end as if it had succeeded: says so on standard error and ends the process (exit status -1), or
  // throws FatalError in tests.
  void FlushStandardOutput();

  // Ends the process after an error block (exit status -1), or throws FatalError in tests. The block goes to
  // standard output, or to standard error when standard output cannot take it.
  [[noreturn]] void EndProcess(const std::string& block, const std::string& message);
  static void set_throw_on_fatal(bool value);
  static bool throw_on_fatal();
  // Called before the process ends on an error, on the thread that raised it, so that output made ready or held
  // back for the run's end by then is written out first; it must return within a bounded time. None by default.
  static void set_before_ending(void (*write)());
  // Before the run ends early (an error, or a signal that ends it), on the thread that ends it: the output made
  // ready or held back is written out, within a bounded time.
  static void WriteOutputBeforeEnding();
  // Writes out the text that a writer holds back for standard output (the estimation's trace), so that it keeps its
  // place before whatever is written next: whatever writes while a search may run calls this first (log lines,
  // warnings and errors here, reports written out to standard output, the search's messages on standard error).
  // Only whole lines go, so that nothing is written into a line; while the run ends early (ending), all of it.
  static void WritePendingOutput(bool ending = false);
  // Set by the writer that holds text back. While the run ends on an error, ending is true and write must return
  // within a bounded time. None by default.
  static void set_pending_output(void (*write)(bool ending));

 private:
  Logging() = default;
  // Standard output failed: the notice, then the error block being ended with (if any), on standard error.
  [[noreturn]] void EndWithLostOutput(const std::string& block);
};

namespace logging {

enum class Kind { kError, kCodeError, kWarning, kInformation, kTrace };

// The path of a source file without leading directories before "source/" and without its
// extension, e.g. "source/Model/Model".
std::string SourceName(const char* file);

// The source file that an error's "Source:" line names. Code shared by several classes raises its errors on behalf
// of the object it serves: each concrete class hands its own origin (KORVEL_ORIGIN() written in its own file) to the
// shared code, which logs with LOG_FATAL_FOR(origin); the line then names the concrete class's file together with
// the shared function and line that found the fault.
//
// A helper that carries out one step of a function's work (a look-up, a count check) and finds the fault there is
// handed KORVEL_CALLER() instead: the line then names that function and the line of the call, exactly as if the
// function had raised the error itself.
struct Origin {
  const char* file;
  // The function and line of the call; null and 0 for the function and line of the code that logs.
  const char* function = nullptr;
  int line = 0;
};

// While it lives, every error raised on its thread ends with a sentence that says where in the run it arose (a point
// of a profile), which the code that finds the fault cannot know. Contexts nest; the innermost is said.
class ErrorContext {
 public:
  // where: what follows "The error arose at ", e.g. "point 5 of 5 of the profile h, with ... held at 1".
  explicit ErrorContext(std::string where);
  ErrorContext(const ErrorContext&) = delete;
  ErrorContext& operator=(const ErrorContext&) = delete;
  ~ErrorContext();

 private:
  std::string outer_;
};

// Collects one message and hands it to the logger when it goes out of scope.
class Record {
 public:
  Record(Kind kind, const char* file, const char* function, int line);
  // The origin's function and line when it names them, else those of the logging code.
  Record(Kind kind, const Origin& origin, const char* function, int line)
      : Record(kind, origin.file, origin.function != nullptr ? origin.function : function,
               origin.function != nullptr ? origin.line : line) {}
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  ~Record() noexcept(false);
  std::ostringstream& stream() { return stream_; }

 private:
  Kind kind_;
  const char* file_;
  const char* function_;
  int line_;
  std::ostringstream stream_;
};

}  // namespace logging
}  // namespace utilities
}  // namespace korvel

#define KORVEL_LOG_RECORD(kind) KORVEL_LOG_RECORD_FOR(kind, KORVEL_ORIGIN())
#define KORVEL_LOG_RECORD_FOR(kind, origin) \
  korvel::utilities::logging::Record(korvel::utilities::logging::Kind::kind, (origin), __func__, __LINE__).stream()

// The origin of the file it is written in.
#define KORVEL_ORIGIN() (korvel::utilities::logging::Origin{__FILE__})
// The origin of the function and line it is written in.
#define KORVEL_CALLER() (korvel::utilities::logging::Origin{__FILE__, __func__, __LINE__})

// An error in what the user supplied: ends the run.
#define LOG_FATAL() KORVEL_LOG_RECORD(kError)
// An error about one parameter of this object: the message begins with the parameter's location
// ("At line 4 of file f.txt: obs"), and the caller writes what follows it, separator included.
#define LOG_FATAL_P(label) LOG_FATAL() << parameters_.location(label)
// A broken internal invariant: ends the run.
#define LOG_CODE_ERROR() KORVEL_LOG_RECORD(kCodeError)
#define LOG_WARNING() KORVEL_LOG_RECORD(kWarning)
// The same, raised by shared code on behalf of the class whose origin it was handed.
#define LOG_FATAL_FOR(origin) KORVEL_LOG_RECORD_FOR(kError, origin)
#define LOG_FATAL_P_FOR(origin, label) LOG_FATAL_FOR(origin) << parameters_.location(label)
#define LOG_CODE_ERROR_FOR(origin) KORVEL_LOG_RECORD_FOR(kCodeError, origin)
#define LOG_WARNING_FOR(origin) KORVEL_LOG_RECORD_FOR(kWarning, origin)
// Debug-only lines; the message is not even built outside debug mode.
#define LOG_INFO()                                   \
  if (!korvel::utilities::Logging::DebugEnabled()) { \
  } else                                             \
    KORVEL_LOG_RECORD(kInformation)
#define LOG_TRACE()                                  \
  if (!korvel::utilities::Logging::DebugEnabled()) { \
  } else                                             \
    KORVEL_LOG_RECORD(kTrace)

#endif  // KORVEL_UTILITIES_LOGGING_LOGGING_H_
