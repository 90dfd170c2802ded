#include "Utilities/Logging/Logging.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/ControlCharacters.h"
#include "Utilities/EarlyEnd.h"

namespace korvel {
namespace utilities {
namespace {
std::atomic<bool> throw_on_fatal_{false};
std::atomic<void (*)()> before_ending_{nullptr};
std::atomic<void (*)(bool)> pending_output_{nullptr};

// The innermost error context of this thread; empty outside any.
thread_local std::string error_context_;

const char* const kLostOutput = "[ERROR] - Standard output could not be written: the output of this run is incomplete";

void RunBeforeEnding() {
  if (void (*write)() = before_ending_.load()) write();
}

void WritePending(bool ending) {
  if (void (*write)(bool) = pending_output_.load()) write(ending);
}
}  // namespace

Logging& Logging::Instance() {
  static Logging logging;
  return logging;
}

bool Logging::DebugEnabled() { return GlobalConfiguration::Instance()->debug_mode(); }

void Logging::Log(const std::string& message) {
  if (!DebugEnabled()) return;
  LogAlways(message);
}

void Logging::LogAlways(const std::string& message) {
  WritePendingOutput();
  // The line and its end in one write, which the C library makes whole: a line written by another thread at the
  // same moment cannot fall between them.
  std::cout << message + '\n';
  FlushStandardOutput();
}

void Logging::FlushStandardOutput() {
  // A failed write leaves the stream failed, so a failure anywhere before is found here too.
  std::cout.flush();
  if (!std::cout) EndWithLostOutput("");
}

void Logging::EndProcess(const std::string& block, const std::string& message) {
  if (throw_on_fatal_) throw FatalError(block, message);
  if (EarlyEnd::Begin()) WriteOutputBeforeEnding();
  std::cout << block + '\n';
  std::cout.flush();
  if (!std::cout) EndWithLostOutput(block);
  // Other threads may still be running: end at once without running static destructors.
  std::_Exit(255);
}

void Logging::EndWithLostOutput(const std::string& block) {
  if (throw_on_fatal_) throw FatalError(block.empty() ? kLostOutput : block, kLostOutput);
  if (EarlyEnd::Begin()) RunBeforeEnding();
  std::cerr << kLostOutput << '\n';
  if (!block.empty()) std::cerr << block << '\n';
  std::cerr.flush();
  std::_Exit(255);
}

void Logging::set_throw_on_fatal(bool value) { throw_on_fatal_ = value; }
bool Logging::throw_on_fatal() { return throw_on_fatal_; }
void Logging::set_before_ending(void (*write)()) { before_ending_ = write; }
void Logging::WriteOutputBeforeEnding() {
  RunBeforeEnding();
  WritePending(true);
  std::cout.flush();
}
void Logging::WritePendingOutput(bool ending) { WritePending(ending); }
void Logging::set_pending_output(void (*write)(bool ending)) { pending_output_ = write; }

namespace logging {

std::string SourceName(const char* file) {
  std::string name(file);
  std::size_t source = name.rfind("/source/");
  if (source != std::string::npos) name = name.substr(source + 1);
  std::size_t slash = name.find_last_of('/');
  std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name = name.substr(0, dot);
  return name;
}

ErrorContext::ErrorContext(std::string where) : outer_(std::move(error_context_)) { error_context_ = std::move(where); }

ErrorContext::~ErrorContext() { error_context_ = std::move(outer_); }

Record::Record(Kind kind, const char* file, const char* function, int line)
    : kind_(kind), file_(file), function_(function), line_(line) {}

Record::~Record() noexcept(false) {
  std::ostringstream text;
  std::string source = SourceName(file_);
  // An error met within a named piece of work (a profile's point, say) says which.
  if (kind_ == Kind::kError && !error_context_.empty()) stream_ << "\nThe error arose at " << error_context_;
  // A message echoes configuration text as the user wrote it; its control characters, which no message of ours
  // writes but for its own line breaks, are shown as escapes.
  const std::string message = EscapeControlCharacters(stream_.str(), LineBreaks::kKept);
  switch (kind_) {
    case Kind::kError:
      text << "\n\n\n[ERROR] - An error has been encountered that prevents the program from continuing\n"
           << "Source: " << source << ":" << function_ << " (Line: " << line_ << ")\n"
           << "Error: " << message;
      Logging::Instance().EndProcess(text.str(), message);
    case Kind::kCodeError:
      text << "\n\n\n[ERROR] - A coding error has been encountered that prevents the program from continuing\n"
           << "[ERROR] - This error requires developer intervention to correct. Please contact a developer\n"
           << "Source: " << source << ":" << function_ << " (Line: " << line_ << ")\n"
           << "Error: " << message;
      Logging::Instance().EndProcess(text.str(), message);
    case Kind::kWarning:
      text << "[WARNING]\n"
           << "Source: " << source << ":" << function_ << " (Line: " << line_ << ")\n"
           << "Warning: " << message;
      Logging::Instance().LogAlways(text.str());
      break;
    case Kind::kInformation:
      text << "[I] " << source << ":" << function_ << ":" << line_ << " = " << message;
      Logging::Instance().Log(text.str());
      break;
    case Kind::kTrace:
      text << "--> Trace: " << source << ":" << function_ << ":" << line_;
      Logging::Instance().Log(text.str());
      break;
  }
}

}  // namespace logging
}  // namespace utilities
}  // namespace korvel
