// The estimation's progress trace on standard output. Its text is held back and written out at the end of each
// iteration of the search, when the trace ends, and before anything else reaches standard output (a log line, a
// warning, an error, a report that the report thread writes out), so that every line keeps its place among the others
// while the trace costs one write an iteration instead of one a line. Only whole lines go out: a line begun before a
// model run and finished after it waits, so that no other line is written into it. The text is guarded by the report
// lock, which the report thread holds while it writes a report out.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_

#include <mutex>
#include <ostream>
#include <sstream>
#include <vector>

#include "Reports/Report.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class Trace {
 public:
  // One piece of the trace, added while it lives under the report lock; the line ends when it goes, unless it was
  // opened as the start of a line that another piece finishes.
  class Line {
   public:
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    template <typename T>
    Line& operator<<(const T& value) {
      text_ << value;
      return *this;
    }
    // Each value followed by the separator.
    template <typename T>
    Line& List(const std::vector<T>& values, const char* separator) {
      for (const T& value : values) text_ << value << separator;
      return *this;
    }

   private:
    friend class Trace;
    Line(std::ostream& text, bool end_line);
    // Marked as held, so that a warning logged while the line is built writes the trace out instead of waiting.
    Report::Lock lock_;
    std::ostream& text_;
    const bool end_line_;
  };

  // With a number format of its own whatever other code has done to std::cout's. One trace at a time: the text held
  // back is that of the trace made last.
  Trace();
  // Writes out what is held back.
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // A whole line.
  Line Write() { return Line(text_, true); }
  // The start of a line that a later Write finishes.
  Line Begin() { return Line(text_, false); }
  // Writes out the whole lines held back: at the end of each iteration of the search.
  void Flush();

 private:
  // Under the report lock. Unless all of it is to go, the text of a line not finished yet stays held; when all of it
  // goes, such a line is ended.
  void WriteOut(bool whole_lines_only);
  // What every writer to standard output calls first: writes out the text of the trace there is, if any.
  static void WritePending(bool ending);

  std::ostringstream text_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_
