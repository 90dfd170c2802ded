#include "Minimisers/Children/ADOLC/Trace.h"

#include <chrono>
#include <iostream>
#include <string>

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
  WriteOut(false);
  if (current == this) current = nullptr;
}

void Trace::Flush() {
  std::lock_guard<std::mutex> lock(Report::report_mutex);
  WriteOut(true);
}

void Trace::WriteOut(bool whole_lines_only) {
  if (text_.tellp() <= 0) return;
  const std::string text = text_.str();
  std::size_t length = text.size();
  if (whole_lines_only) {
    const std::size_t last_line_end = text.rfind('\n');
    length = last_line_end == std::string::npos ? 0 : last_line_end + 1;
  }
  if (length == 0) return;
  // A line begun and not finished stays, to be finished by a later piece; when all is to go, it is ended here, so
  // that what follows starts a line of its own.
  text_.str("");
  text_ << text.substr(length);
  std::cout.write(text.data(), static_cast<std::streamsize>(length));
  if (text.back() != '\n' && !whole_lines_only) std::cout.put('\n');
  std::cout.flush();
}

void Trace::WritePending(bool ending) {
  // A report's write-out, or a warning or an error raised while a report runs, holds the lock already.
  if (Report::HeldByThisThread()) {
    if (current != nullptr) current->WriteOut(!ending);
    return;
  }
  if (!ending) {
    std::lock_guard<std::mutex> lock(Report::report_mutex);
    if (current != nullptr) current->WriteOut(true);
    return;
  }
  // An ending run has waited for the report thread already, so the lock is free but for a moment; a report thread
  // that holds it for longer is stuck, the text cannot be written safely, and the run must end all the same.
  if (!Report::LockForEnding(kEndingWait)) return;
  if (current != nullptr) current->WriteOut(false);
}

Trace::Line::Line(std::ostream& text, bool end_line) : text_(text), end_line_(end_line) {}

Trace::Line::~Line() {
  if (end_line_) text_ << '\n';
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
