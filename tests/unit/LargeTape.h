// A tape that the automatic-differentiation library writes out to all four of its tape files: recorded into buffers
// of 64 entries with its Taylor values kept, for the tests of what becomes of those files.
#ifndef KORVEL_TESTS_UNIT_LARGETAPE_H_
#define KORVEL_TESTS_UNIT_LARGETAPE_H_

#include <adolc/adolc.h>

#include <vector>

namespace korvel {
namespace testsupport {

// f = sum over k < 2000 of x0 x1 + k / x0 = 2000 x0 x1 + 1999000 / x0, recorded at the point under the tag; returns
// f there. Its gradient is (2000 x1 - 1999000 / x0^2, 2000 x0).
inline double RecordLargeTape(short tag, const std::vector<double>& point) {
  double value = 0.0;
  trace_on(tag, 1, 64, 64, 64, 64);
  {
    adouble x0, x1, f = 0.0;
    x0 <<= point[0];
    x1 <<= point[1];
    for (int k = 0; k < 2000; ++k) f += x0 * x1 + k / x0;
    f >>= value;
  }
  trace_off(0);
  return value;
}

}  // namespace testsupport
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_LARGETAPE_H_
