// The estimation's progress trace on standard output. Its text is held back and written out at the end of each
// iteration of the search, when the trace ends, and before anything else reaches standard output (a log line, a
// warning, an error, a report that the report thread writes out), so that every line keeps its place among the others
// while the trace costs one write an iteration instead of one a line. Only whole lines go out: a line begun before a
// model run and finished after it waits, so that no other line is written into it. The text is guarded by the report
// lock, which the report thread holds while it writes a report out. A number is kept as it is and formatted only as
// the text goes out, in the default format of a stream (six significant digits).
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_

#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "Reports/Report.h"
#include "Utilities/Types.h"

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
      trace_.Add(value);
      return *this;
    }
    // Each value followed by the separator.
    template <typename T>
    Line& List(const std::vector<T>& values, const char* separator) {
      for (const T& value : values) {
        trace_.Add(value);
        trace_.Add(separator);
      }
      return *this;
    }

   private:
    friend class Trace;
    Line(Trace& trace, bool end_line);
    // Marked as held, so that a warning logged while the line is built writes the trace out instead of waiting.
    Report::Lock lock_;
    Trace& trace_;
    const bool end_line_;
  };

  // Its numbers in a format of their own whatever other code has done to std::cout's. One trace at a time: the text
  // held back is that of the trace made last.
  Trace();
  // Writes out what is held back.
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // A whole line.
  Line Write() { return Line(*this, true); }
  // The start of a line that a later Write finishes.
  Line Begin() { return Line(*this, false); }
  // Writes out the whole lines held back: at the end of each iteration of the search.
  void Flush();

 private:
  // A number held back, to be formatted where it stands in the text, before the character at position.
  struct Number {
    enum class Kind { kReal, kSigned, kUnsigned };
    std::size_t position;
    Kind kind;
    double real;
    long long whole;
  };

  void Add(const char* text) { text_ += text; }
  void Add(const std::string& text) { text_ += text; }
  void Add(char character) { text_ += character; }
  // A value of the differentiation library as its own stream output writes it: marked as active.
  void Add(const adouble& value) {
    Add(value.value());
    text_ += "(a)";
  }
  template <typename T>
  void Add(T value) {
    static_assert(std::is_arithmetic<T>::value, "the trace holds text and numbers");
    Number number{text_.size(), Number::Kind::kReal, 0.0, 0};
    if (std::is_floating_point<T>::value) {
      number.real = static_cast<double>(value);
    } else {
      number.kind = std::is_signed<T>::value ? Number::Kind::kSigned : Number::Kind::kUnsigned;
      number.whole = static_cast<long long>(value);
    }
    numbers_.push_back(number);
  }
  // Appends the number to out, as a stream in its default format writes it.
  static void Format(const Number& number, std::string& out);

  // Under the report lock. Unless all of it is to go, the text of a line not finished yet stays held; when all of it
  // goes, such a line is ended.
  void WriteOut(bool whole_lines_only);
  // What every writer to standard output calls first: writes out the text of the trace there is, if any.
  static void WritePending(bool ending);

  // The text held back, and the numbers that go into it.
  std::string text_;
  std::vector<Number> numbers_;
  // The text as it goes out, kept to save allocating it at every write.
  std::string out_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_TRACE_H_
