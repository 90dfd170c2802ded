#include "Minimisers/Children/ADOLC/Trace.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "Reports/Report.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {
// The trace whose text is held back; under the report lock.
Trace* current = nullptr;
// How long an ending run tries for the report lock.
constexpr std::chrono::milliseconds kEndingWait{1000};
}  // namespace

Trace::Trace() {
  std::lock_guard<std::mutex> lock(Report::report_mutex);
  current = this;
  utilities::Logging::set_pending_output(&Trace::WritePending);
}

Trace::~Trace() {
  std::lock_guard<std::mutex> lock(Report::report_mutex);
  WriteOut();
  if (current == this) current = nullptr;
}

void Trace::Flush() {
  std::lock_guard<std::mutex> lock(Report::report_mutex);
  WriteOut();
}

void Trace::WriteOut() {
  if (text_.tellp() <= 0) return;
  const std::string text = text_.str();
  text_.str("");
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
}

void Trace::WritePending(bool ending) {
  // A report's write-out, or a warning or an error raised while a report runs, holds the lock already.
  if (Report::HeldByThisThread()) {
    if (current != nullptr) current->WriteOut();
    return;
  }
  std::unique_lock<std::mutex> lock(Report::report_mutex, std::defer_lock);
  if (!ending) {
    lock.lock();
  } else {
    // An ending run has waited for the report thread already, so the lock is free but for a moment; a report thread
    // that holds it for longer is stuck, the text cannot be written safely, and the run must end all the same.
    const auto deadline = std::chrono::steady_clock::now() + kEndingWait;
    while (!lock.try_lock()) {
      if (std::chrono::steady_clock::now() >= deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (current != nullptr) current->WriteOut();
}

Trace::Line::Line(std::ostream& text, bool end_line) : lock_(Report::report_mutex), text_(text), end_line_(end_line) {}

Trace::Line::~Line() {
  if (end_line_) text_ << '\n';
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
