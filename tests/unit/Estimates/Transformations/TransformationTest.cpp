// The transformations: the keywords that make them, the derivatives they record on the tape and their log-Jacobians.
#include "Estimates/Transformations/Transformation.h"

#include <gtest/gtest.h>

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>

#include <cmath>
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

// The derivative of the transformation's forward direction at x (or of its inverse direction at y), from the tape.
double RecordedDerivative(Transformation& transformation, double x, bool back = false) {
  const short tag = 151;
  trace_on(tag);
  adouble input;
  input <<= x;
  adouble output = back ? transformation.Untransform(input) : transformation.Transform(input);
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

// The log-Jacobian at a model value x is ln |dx/dy| at y = T(x), here from the derivative of the inverse direction
// that the tape records, on both sides of 1 and, for the reciprocal, of 0.
TEST(TransformationTest, TheLogJacobianIsTheLogOfTheDerivativeBackToTheModelsScale) {
  struct Case {
    const char* keyword;
    double x;
  };
  const Case cases[] = {{"log", 0.2},     {"log", 4.0},     {"sqrt", 0.2},    {"sqrt", 4.0},
                        {"inverse", 0.2}, {"inverse", 4.0}, {"inverse", -2.0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.keyword) + " at " + std::to_string(test.x));
    std::shared_ptr<Transformation> transformation = Factory::Create(test.keyword);
    const double y = transformation->Transform(test.x).value();
    const double back = RecordedDerivative(*transformation, y, true);
    EXPECT_NEAR(std::log(std::fabs(back)), transformation->LogJacobian(test.x), 1e-12);
  }
  // By hand at 4: ln 4 for log (dx/dy = x), ln(2 x 2) for sqrt (2 sqrt x), 2 ln 4 for the reciprocal (x^2).
  EXPECT_NEAR(std::log(4.0), Factory::Create("log")->LogJacobian(4.0), 1e-15);
  EXPECT_NEAR(std::log(4.0), Factory::Create("sqrt")->LogJacobian(4.0), 1e-15);
  EXPECT_NEAR(2 * std::log(4.0), Factory::Create("inverse")->LogJacobian(4.0), 1e-15);
}

}  // namespace
}  // namespace korvel
