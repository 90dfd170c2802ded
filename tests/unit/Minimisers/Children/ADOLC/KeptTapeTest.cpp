// A tape kept from point to point gives, on the other side of a branch of the model, what a tape recorded there
// gives: the same value and gradient to the bit, without a new recording where the model records both sides of the
// branch, and with the model's own error where a recorded test fails or a value is not finite. A tape too large for
// the buffers the library is first given keeps every value of its sweeps in buffers that hold them.
#include "Minimisers/Children/ADOLC/KeptTape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Likelihoods/Factory.h"
#include "Likelihoods/Likelihood.h"
#include "Minimisers/Children/ADOLC/OnOneTape.h"
#include "ModelFixture.h"
#include "Selectivities/Children/Logistic.h"
#include "Utilities/LibraryFiles.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

using testsupport::ExpectSameAsANewTape;
using testsupport::Function;
using testsupport::OnOneTape;

class KeptTapeTest : public testing::ModelFixture {
 protected:
  // One entry of the likelihood kind at the expected value, observed 0.3 with error value 10.
  static adouble EntryScore(const char* kind, const adouble& expected, double delta) {
    std::shared_ptr<Likelihood> likelihood = likelihoods::Factory::Create(kind);
    std::vector<adouble> scores;
    likelihood->GetScores(scores, {expected}, {adouble(0.3)}, {adouble(10.0)}, {adouble(0.0)}, delta);
    return scores.front();
  }
};

TEST_F(KeptTapeTest, ALogisticCutOffIsRecordedWithBothSides) {
  // At age 2 with ato95 1, t = a50 - 2: the curve is flat beyond t = 5 either side, and alpha / (1 + 19^t) within.
  const Function logistic = [](const std::vector<adouble>& x) {
    return selectivities::Logistic::Value(x[0], x[1], 0.8, 2);
  };
  struct Case {
    const char* name;
    std::vector<double> from;
    std::vector<double> to;
  };
  const Case cases[] = {
      {"from the curve to the flat 0 above", {6.5, 1.0}, {7.5, 1.0}},
      {"from the flat 0 back to the curve", {7.5, 1.0}, {6.5, 1.0}},
      {"from the curve to alpha below", {-2.5, 1.0}, {-3.5, 1.0}},
      {"across the cut-off by ato95", {6.0, 1.0}, {6.0, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsANewTape(logistic, c.from, c.to, 1);
  }
}

TEST_F(KeptTapeTest, ALikelihoodsDeltaIsRecordedWithBothSides) {
  // delta 0.1: an expected value of 0.5 scores itself, one of 0.05 its protected value 0.1 / (2 - 0.5).
  for (const char* kind : {"multinomial", "binomial", "lognormal", "normal"}) {
    SCOPED_TRACE(kind);
    const Function score = [kind](const std::vector<adouble>& x) { return EntryScore(kind, x[0], 0.1); };
    ExpectSameAsANewTape(score, {0.5}, {0.05}, 1);
    ExpectSameAsANewTape(score, {0.05}, {0.5}, 1);
  }
}

TEST_F(KeptTapeTest, ATestThatFailsOnTheKeptTapeEndsTheRunAsANewTapeWould) {
  // With a delta of 0 the normal likelihood cannot take an expected value of 0, whose standard deviation is 0.
  const Function score = [](const std::vector<adouble>& x) { return EntryScore("normal", x[0], 0.0); };
  const std::string alone = FatalMessage([&] { OnOneTape(score, {{0.0}}); });
  EXPECT_NE(std::string::npos, alone.find("The normal likelihood cannot score entry 0: the standard deviation"))
      << alone;
  ::testing::internal::CaptureStderr();
  const std::string after_a_good_point = FatalMessage([&] { OnOneTape(score, {{0.5}, {0.0}}); });
  const std::string notices = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(alone, after_a_good_point);
  // The library's own notice of the comparison that came out the other way never reaches the user.
  EXPECT_EQ("", notices);
  // Where the test holds the kept tape serves.
  ExpectSameAsANewTape(score, {0.5}, {2.0}, 1);
}

TEST_F(KeptTapeTest, AComparisonThatComesOutTheOtherWayRecordsANewTapeThere) {
  const Function branch = [](const std::vector<adouble>& x) {
    adouble result = 2.0 * x[0];
    if (x[0] > 1.0) result = x[0] * x[0];
    return result;
  };
  ::testing::internal::CaptureStderr();
  ExpectSameAsANewTape(branch, {0.5}, {3.0}, 2);
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  ExpectSameAsANewTape(branch, {0.5}, {0.75}, 1);
}

TEST_F(KeptTapeTest, AValueThatIsNotFiniteOnTheKeptTapeRunsTheModelAndItsChecks) {
  // log x and 1 / x have no comparison on their tapes, so at the second point the kept tape computes a value that is
  // not finite with nothing recorded to say that its point is another: only a new run of the model there lets the
  // model's checks see the value, whichever of the tape's values it is, nan or infinite.
  using Values = std::function<std::vector<adouble>(const adouble&)>;
  struct Case {
    const char* name;
    int dependents;
    Values function;
    double point;
  };
  const Case cases[] = {
      {"log x, nan at -1", 1, [](const adouble& x) { return std::vector<adouble>{log(x)}; }, -1.0},
      {"log x the first of two, -infinity at 0", 2,
       [](const adouble& x) {
         return std::vector<adouble>{log(x), x};
       },
       0.0},
      {"log x the second of two, nan at -1", 2,
       [](const adouble& x) {
         return std::vector<adouble>{x, log(x)};
       },
       -1.0},
      {"1 / x the second of two, infinity at 0", 2,
       [](const adouble& x) {
         return std::vector<adouble>{x, 1.0 / x};
       },
       0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    KeptTape tape(6, 1, c.dependents, KeptTape::Derivatives::kGradient, false,
                  [&](const std::vector<double>& point, std::vector<double>& values) {
                    ++runs;
                    adouble x;
                    x <<= point[0];
                    std::vector<adouble> results = c.function(x);
                    for (const adouble& result : results) {
                      if (!std::isfinite(result.value())) LOG_FATAL() << "The model's check: a value is not finite";
                    }
                    for (std::size_t k = 0; k < results.size(); ++k) results[k] >>= values[k];
                  });
    std::vector<double> values(c.dependents, 0.0);
    tape.Evaluate({2.0}, values);
    const std::string message = FatalMessage([&] { tape.Evaluate({c.point}, values); });
    EXPECT_NE(std::string::npos, message.find("The model's check: a value is not finite")) << message;
    EXPECT_EQ(2, runs);
    tape.Release();
  }
}

TEST_F(KeptTapeTest, ALargeTapeKeepsEveryValueOfItsSweepsInItsBuffers) {
  // a and b add up K copies of x0 and of x1, each addition one operation that keeps one Taylor value: 4 million of
  // them, more than the first tape's buffer holds, and twice that, for one direction of the Hessian, more than a
  // buffer within one of the allocator's heaps. f = a b = K^2 x0 x1; with x0 0.5 and x1 3 every sum is exact:
  // f = 1.5 K^2, the gradient (3 K^2, 0.5 K^2), the Hessian K^2 off its diagonal and 0 on it.
  constexpr int kTerms = 2000000;
  constexpr double kSquare = double(kTerms) * kTerms;
  KeptTape tape(7, 2, 1, KeptTape::Derivatives::kGradientAndHessian, false,
                [](const std::vector<double>& point, std::vector<double>& values) {
                  adouble x0, x1, a = 0.0, b = 0.0;
                  x0 <<= point[0];
                  x1 <<= point[1];
                  for (int k = 0; k < kTerms; ++k) {
                    a += x0;
                    b += x1;
                  }
                  adouble f = a * b;
                  f >>= values[0];
                });
  const std::vector<double> point = {0.5, 3.0};
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  std::vector<std::vector<double>> hessian;
  // The first recording outgrows the first tape's buffers too, and the tape is recorded again at its size.
  tape.Evaluate(point, values);
  EXPECT_FALSE(tape.last_tape().written_to_file);
  EXPECT_GT(tape.last_tape().taylors, std::size_t(7) << 19);
  const int files = utilities::LibraryFiles::created();
  EXPECT_GE(tape.Gradient(gradient), 0);
  EXPECT_GE(tape.Hessian(point, hessian), 0);
  tape.Release();
  EXPECT_EQ(files, utilities::LibraryFiles::created());
  EXPECT_EQ(1.5 * kSquare, values[0]);
  EXPECT_EQ((std::vector<double>{3.0 * kSquare, 0.5 * kSquare}), gradient);
  EXPECT_EQ((std::vector<std::vector<double>>{{0.0, kSquare}, {kSquare, 0.0}}), hessian);
}

// The check takes the Hessian on the tape that the search's gradients were taken on where that tape's buffer holds
// its sweeps: a tape of some 320 000 Taylor values, whose buffer holds the sweeps of four directions at once but not
// of sixteen, is not recorded again for them. s_i adds up K copies of x_i, for 16 independents; f = s0 s1 + s2 s3 +
// ... + s14 s15 = K^2 (x0 x1 + ... + x14 x15), so the Hessian is K^2 between x_2j and x_2j+1 and 0 elsewhere;
// halves keep every sum exact.
TEST_F(KeptTapeTest, TheHessianIsTakenOnTheTapeOfTheGradients) {
  constexpr int n = 16;
  constexpr int kTerms = 20000;
  constexpr double kSquare = double(kTerms) * kTerms;
  KeptTape tape(7, n, 1, KeptTape::Derivatives::kGradientAndHessian, false,
                [](const std::vector<double>& point, std::vector<double>& values) {
                  std::vector<adouble> x(n), sums(n);
                  for (int i = 0; i < n; ++i) {
                    x[i] <<= point[i];
                    sums[i] = 0.0;
                  }
                  for (int k = 0; k < kTerms; ++k) {
                    for (int i = 0; i < n; ++i) sums[i] += x[i];
                  }
                  adouble f = 0.0;
                  for (int i = 0; i < n; i += 2) f += sums[i] * sums[i + 1];
                  f >>= values[0];
                });
  std::vector<double> point(n);
  for (int i = 0; i < n; ++i) point[i] = 0.5 * (i + 1);
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  std::vector<std::vector<double>> hessian;
  tape.Evaluate(point, values);
  EXPECT_GE(tape.Gradient(gradient), 0);
  EXPECT_GE(tape.Hessian(point, hessian), 0);
  EXPECT_EQ(1, tape.recordings());
  tape.Release();
  EXPECT_GT(tape.last_tape().taylors, std::size_t(300000));
  std::vector<std::vector<double>> expected(n, std::vector<double>(n, 0.0));
  for (int i = 0; i < n; i += 2) expected[i][i + 1] = expected[i + 1][i] = kSquare;
  EXPECT_EQ(expected, hessian);
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
