#include "Minimisers/Children/ADOLC/Trace.h"

#include <iostream>

#include "Reports/Report.h"

namespace korvel {
namespace minimisers {
namespace adolc {

Trace::Trace() : out_(std::cout.rdbuf()) {}

Trace::Line::Line(std::ostream& out, bool end_line) : lock_(Report::report_mutex), out_(out), end_line_(end_line) {}

Trace::Line::~Line() {
  if (end_line_) out_ << '\n';
  out_.flush();
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
