// A function of several values evaluated at points in turn on one kept tape, and compared with a tape recorded anew.
#ifndef KORVEL_TESTS_UNIT_MINIMISERS_CHILDREN_ADOLC_ONONETAPE_H_
#define KORVEL_TESTS_UNIT_MINIMISERS_CHILDREN_ADOLC_ONONETAPE_H_

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Utilities/Types.h"

namespace korvel {
namespace testsupport {

using Function = std::function<adouble(const std::vector<adouble>&)>;

// The value and the gradient at the last point a tape evaluated, and the tapes it recorded.
struct Taped {
  double value = 0.0;
  std::vector<double> gradient;
  int recordings = 0;
};

using minimisers::adolc::KeptTape;

// The points evaluated in turn on one kept tape of function; the figures are those of the last point. A tape asked
// for no derivatives, as the chain's is, keeps its first recording; one asked for a gradient records again where
// its first could not keep the Taylor values, as the search's does.
inline Taped OnOneTape(const Function& function, const std::vector<std::vector<double>>& points,
                       KeptTape::Derivatives derivatives = KeptTape::Derivatives::kGradient) {
  const int n = static_cast<int>(points.front().size());
  std::vector<adouble> independents(n);
  KeptTape tape(5, n, 1, derivatives, false, [&](const std::vector<double>& point, std::vector<double>& values) {
    for (int i = 0; i < n; ++i) independents[i] <<= point[i];
    adouble result = function(independents);
    result >>= values[0];
  });
  Taped taped;
  std::vector<double> values(1, 0.0);
  for (const std::vector<double>& point : points) tape.Evaluate(point, values);
  taped.value = values[0];
  if (derivatives != KeptTape::Derivatives::kNone) {
    EXPECT_GE(tape.Gradient(taped.gradient), 0);
  }
  taped.recordings = tape.recordings();
  tape.Release();
  return taped;
}

// The function on a tape kept from the point from and evaluated at the point to, against a tape recorded at to:
// the same value and gradient to the bit, since a kept tape repeats the recording's own arithmetic; recordings is
// how many times the kept one is to have been recorded at a point of its own.
inline void ExpectSameAsANewTape(const Function& function, const std::vector<double>& from,
                                 const std::vector<double>& to, int recordings,
                                 KeptTape::Derivatives derivatives = KeptTape::Derivatives::kGradient) {
  const Taped kept = OnOneTape(function, {from, to}, derivatives);
  const Taped fresh = OnOneTape(function, {to}, derivatives);
  EXPECT_EQ(fresh.value, kept.value);
  EXPECT_EQ(fresh.gradient, kept.gradient);
  EXPECT_EQ(recordings, kept.recordings);
}

}  // namespace testsupport
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_MINIMISERS_CHILDREN_ADOLC_ONONETAPE_H_
