// The transformations: the keywords that make them and the derivatives they record on the tape.
#include "Estimates/Transformations/Transformation.h"

#include <gtest/gtest.h>

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>

#include <memory>
#include <string>

#include "Estimates/Transformations/Factory.h"

namespace korvel {
namespace {

using estimates::Transformation;
using estimates::transformations::Factory;

TEST(TransformationTest, OnlyTheExactKeywordsMakeATransformation) {
  for (const char* keyword : {"log", "inverse", "sqrt"}) {
    SCOPED_TRACE(keyword);
    EXPECT_TRUE(Factory::Create(keyword));
  }
  for (const char* keyword : {"Log", "LOG", "square_root", ""}) {
    SCOPED_TRACE(keyword);
    EXPECT_FALSE(Factory::Create(keyword));
  }
}

// The derivative of the transformation's forward direction at x, from the tape.
double RecordedDerivative(Transformation& transformation, double x) {
  const short tag = 151;
  trace_on(tag);
  adouble input;
  input <<= x;
  adouble output = transformation.Transform(input);
  double result = 0.0;
  output >>= result;
  trace_off();
  double derivative = 0.0;
  EXPECT_GE(gradient(tag, 1, &x, &derivative), 0);
  return derivative;
}

TEST(TransformationTest, TheReciprocalRecordsItsDivisionOnlyAwayFromZero) {
  std::shared_ptr<Transformation> inverse = Factory::Create("inverse");
  // d(1/x)/dx = -1/x^2: -0.25 at 2.
  EXPECT_NEAR(-0.25, RecordedDerivative(*inverse, 2.0), 1e-12);
  // At 0 the result is the constant 0.
  EXPECT_EQ(0.0, RecordedDerivative(*inverse, 0.0));
  // d(ln x)/dx = 1/x: 0.25 at 4; d(sqrt x)/dx = 1/(2 sqrt x): 0.25 at 4.
  EXPECT_NEAR(0.25, RecordedDerivative(*Factory::Create("log"), 4.0), 1e-12);
  EXPECT_NEAR(0.25, RecordedDerivative(*Factory::Create("sqrt"), 4.0), 1e-12);
}

}  // namespace
}  // namespace korvel
