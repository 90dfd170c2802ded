// The estimation's progress trace on standard output: every line the engine writes goes through one writer, which
// holds the report lock for each line so that a report written out by the report thread at the same moment cannot
// land in the middle of one.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_

#include <mutex>
#include <ostream>
#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {

class Trace {
 public:
  // One piece of the trace, written while it lives; the line ends (and the stream flushes) when it goes, unless it
  // was opened as the start of a line that another piece finishes.
  class Line {
   public:
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    template <typename T>
    Line& operator<<(const T& value) {
      out_ << value;
      return *this;
    }
    // Each value followed by the separator.
    template <typename T>
    Line& List(const std::vector<T>& values, const char* separator) {
      for (const T& value : values) out_ << value << separator;
      return *this;
    }

   private:
    friend class Trace;
    Line(std::ostream& out, bool end_line);
    std::lock_guard<std::mutex> lock_;
    std::ostream& out_;
    const bool end_line_;
  };

  // Standard output, with a number format of its own whatever other code has done to std::cout's.
  Trace();

  // A whole line.
  Line Write() { return Line(out_, true); }
  // The start of a line that a later Write finishes.
  Line Begin() { return Line(out_, false); }

 private:
  std::ostream out_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_
