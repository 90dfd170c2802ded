#include "Minimisers/Children/ADOLC/Trace.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <string>
#include <system_error>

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

void Trace::Format(const Number& number, std::string& out) {
  // Room for any double in six significant digits, or any integer.
  char digits[32];
  std::to_chars_result result{digits, std::errc()};
  switch (number.kind) {
    case Number::Kind::kReal:
      // A stream's default: as printf's %g, six significant digits.
      result = std::to_chars(digits, digits + sizeof(digits), number.real, std::chars_format::general, 6);
      break;
    case Number::Kind::kSigned:
      result = std::to_chars(digits, digits + sizeof(digits), number.whole);
      break;
    case Number::Kind::kUnsigned:
      result = std::to_chars(digits, digits + sizeof(digits), static_cast<unsigned long long>(number.whole));
      break;
  }
  out.append(digits, result.ptr);
}

void Trace::WriteOut(bool whole_lines_only) {
  if (text_.empty() && numbers_.empty()) return;
  std::size_t length = text_.size();
  if (whole_lines_only) {
    const std::size_t last_line_end = text_.rfind('\n');
    length = last_line_end == std::string::npos ? 0 : last_line_end + 1;
  }
  if (length == 0 && whole_lines_only) return;
  // The numbers of the lines that go; a number at the end of the text goes only when all of it goes.
  std::size_t numbers = 0;
  while (numbers < numbers_.size() && (numbers_[numbers].position < length || !whole_lines_only)) ++numbers;
  out_.clear();
  std::size_t written = 0;
  for (std::size_t k = 0; k < numbers; ++k) {
    out_.append(text_, written, numbers_[k].position - written);
    written = numbers_[k].position;
    Format(numbers_[k], out_);
  }
  out_.append(text_, written, length - written);
  // A line begun and not finished stays, to be finished by a later piece; when all is to go, it is ended here, so
  // that what follows starts a line of its own.
  text_.erase(0, length);
  numbers_.erase(numbers_.begin(), numbers_.begin() + static_cast<std::ptrdiff_t>(numbers));
  for (Number& number : numbers_) number.position -= length;
  if (out_.empty()) return;
  if (out_.back() != '\n' && !whole_lines_only) out_ += '\n';
  std::cout.write(out_.data(), static_cast<std::streamsize>(out_.size()));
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

Trace::Line::Line(Trace& trace, bool end_line) : trace_(trace), end_line_(end_line) {}

Trace::Line::~Line() {
  if (end_line_) trace_.Add('\n');
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
