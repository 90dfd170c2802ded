// The minimiser blocks and the active minimiser, the covariance and correlation matrices made from a Hessian, the
// checks before a search starts, and whole estimations of a model whose best fit is known.
#include "Minimisers/Minimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Estimates/Manager.h"
#include "Minimisers/Children/ADOLC.h"
#include "Minimisers/Manager.h"
#include "Minimisers/MinimiserFixture.h"

namespace korvel {
namespace {

using testing::MinimiserAccess;
using testing::MinimiserFixture;

// Each test loads FitLines, sometimes with a minimiser block added, through the ModelFixture
// helpers; Active() dereferences the active minimiser, so it is only called after a load that
// leaves one.
class MinimiserTest : public MinimiserFixture {
 protected:
  // The estimation's trace and the search's messages, kept out of the test output.
  static std::string Estimate() {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Each Capture call is paired with a GetCaptured call so that capturing stops before the next
    // test captures again; the captured text is thrown away. The run's message is returned, and
    // the best-fit test expects "no error" when nothing fatal was raised.
    std::string message = FatalMessage([] { Model::Instance()->Start(RunMode::kEstimation); });
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    return message;
  }
  // Reads the value now held by the parameter the estimate writes to. The log-transformed case
  // compares it with BestR0 directly, so it is on the parameter's own scale, not the search's.
  static double ValueOf(const std::string& parameter) {
    return estimates::Manager::Instance().GetEstimate(parameter)->target()->value();
  }
  // The matrices of the active minimiser after BuildCovarianceMatrix on the given Hessian, with any warning.
  struct Inversion {
    bool built;
    std::string warning;
  };
  // Writes the Hessian straight into the active minimiser and captures stdout while the matrices
  // are built, so the warning text can be searched. Its size must match hessian_size(), 2 in
  // FitLines.
  static Inversion Invert(const Minimiser::Hessian& hessian) {
    MinimiserAccess::HessianOf(Active()) = hessian;
    ::testing::internal::CaptureStdout();
    bool built = Active().BuildCovarianceMatrix();
    return {built, ::testing::internal::GetCapturedStdout()};
  }
};

// Only one minimiser is active. A single block is active even when it says "active false". With
// two blocks, the one marked active is chosen, and with none marked there is no active minimiser.
TEST_F(MinimiserTest, ChoosesTheActiveMinimiser) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    std::string active;  // the label of the active minimiser, empty for none
  };
  const std::vector<Case> cases = {
      {"one block without an active line", {"@minimiser a", "type adolc"}, "a"},
      {"one block that is not active", {"@minimiser a", "type adolc", "active false"}, "a"},
      {"two blocks, the second active",
       {"@minimiser a", "type adolc", "@minimiser b", "type adolc", "active true"},
       "b"},
      {"two blocks, neither active", {"@minimiser a", "type adolc", "@minimiser b", "type adolc"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty model, so the labels a and b of one case do not meet those of
    // the last.
    Clear();
    std::vector<std::string> lines = FitLines();
    lines.insert(lines.end(), c.blocks.begin(), c.blocks.end());
    Load(lines);
    ValidateAndBuild();
    const auto& active = minimisers::Manager::Instance().active_minimiser();
    // When no minimiser is active the expected label is the empty string.
    EXPECT_EQ(c.active, active ? active->label() : "");
    // Guarded, since active is null in the last case.
    if (active) {
      EXPECT_TRUE(active->active());
    }
  }
}

TEST_F(MinimiserTest, AnUnknownTypeIsRefusedAtItsTypeLineAndAMissingOneAtTheBlock) {
  EXPECT_EQ(
      "At line 3 of t.txt: The minimiser minimiser.bogus is not supported in the current configuration. The "
      "sub-types of minimiser are adolc",
      FatalMessage([] {
        Load({"@minimiser a", "active true", "type Bogus"});
      }));
  // The failed load leaves block a registered; clearing it keeps the next load from reporting a
  // duplicate label.
  minimisers::Manager::Instance().RemoveAllObjects();
  EXPECT_EQ("At line 1 of t.txt: The @minimiser block needs a type line. The sub-types of minimiser are adolc",
            FatalMessage([] {
              Load({"@minimiser a", "active true"});
            }));
  minimisers::Manager::Instance().RemoveAllObjects();
  // A second block of a label already taken, most likely lines meant for the first, is refused for its label.
  EXPECT_EQ(
      "At line 3 of t.txt: Label 'a' was already given to the @minimiser block at line 1 of t.txt. Two blocks of one "
      "kind cannot share a label",
      FatalMessage([] {
        Load({"@minimiser a", "type adolc", "@minimiser a", "evaluations 5"});
      }));
}

// Every case fails only when estimation starts, so Load runs outside FatalMessage and the message
// comes from Estimate().
TEST_F(MinimiserTest, RefusesWhatCannotStartASearch) {
  struct Case {
    const char* name;
    std::string r0;
    std::vector<std::string> minimiser;
    std::string message;
  };
  // The locations: "@ESTIMATE" stands for the line of r0's estimate block, "@TOLERANCE" for the tolerance line,
  // counted in the lines loaded (the file t.txt).
  const std::vector<Case> cases = {
      {"a tolerance of 0",
       "600",
       {"@minimiser a", "type adolc", "tolerance 0"},
       "At line @TOLERANCE of file t.txt: tolerance: tolerance (0) cannot be less than or equal to 0.0"},
      {"a negative tolerance",
       "600",
       {"@minimiser a", "type adolc", "tolerance -0.5"},
       "At line @TOLERANCE of file t.txt: tolerance: tolerance (-0.5) cannot be less than or equal to 0.0"},
      {"a start below the lower bound, named by the minimiser's type as written",
       "50",
       {"@minimiser a", "type ADOLC"},
       "At line @ESTIMATE in file t.txt: process[recruitment].r0: When starting the adolc minimiser the starting value "
       "(50) for estimate process[recruitment].r0 was less than the lower bound (100)"},
      {"a start above the upper bound",
       "6000",
       {"@minimiser a", "type adolc"},
       "At line @ESTIMATE in file t.txt: process[recruitment].r0: When starting the adolc minimiser the starting value "
       "(6000) for estimate process[recruitment].r0 was greater than the upper bound (5000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    std::vector<std::string> lines = FitLines(c.r0);
    lines.insert(lines.end(), c.minimiser.begin(), c.minimiser.end());
    // Gives the 1-based number of the first line that begins with start, since rfind(start, 0) ==
    // 0 tests for a prefix. It gives "none" when there is no such line, so the mismatch shows in
    // the compared message.
    auto line_of = [&lines](const std::string& start) {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) == 0) return std::to_string(i + 1);
      }
      return std::string("none");
    };
    std::string message = c.message;
    // No line of FitLines begins with "tolerance", so the prefix finds the minimiser's own line.
    // Cases without a tolerance line have no "@TOLERANCE" mark, and the replacement is skipped.
    for (const auto& mark : {std::make_pair(std::string("@ESTIMATE"), line_of("@estimate process[recruitment].r0")),
                             std::make_pair(std::string("@TOLERANCE"), line_of("tolerance"))}) {
      const std::size_t at = message.find(mark.first);
      if (at != std::string::npos) message.replace(at, mark.first.size(), mark.second);
    }
    Load(lines);
    EXPECT_EQ(message, Estimate());
  }
}

TEST_F(MinimiserTest, CovarianceAndCorrelationOfAHessian) {
  std::vector<std::string> lines = FitLines();
  lines.insert(lines.end(), {"@minimiser a", "type adolc"});
  Load(lines);
  ValidateAndBuild();
  // Two rows: r0 and the survey catchability, the two @estimate blocks of FitLines.
  ASSERT_EQ(2u, Active().hessian_size());
  {
    SCOPED_TRACE("regular: the inverse of [[4, 2], [2, 3]] is [[3, -2], [-2, 4]] / 8");
    // The determinant is 4 x 3 - 2 x 2 = 8, so the diagonal is 3/8 = 0.375 and 4/8 = 0.5, and the
    // off-diagonal is -2/8.
    Inversion result = Invert({{4.0, 2.0}, {2.0, 3.0}});
    EXPECT_TRUE(result.built);
    EXPECT_EQ("", result.warning);
    const auto& covariance = Active().covariance_matrix();
    const auto& correlation = Active().correlation_matrix();
    EXPECT_DOUBLE_EQ(0.375, covariance(0, 0));
    EXPECT_DOUBLE_EQ(-0.25, covariance(0, 1));
    EXPECT_DOUBLE_EQ(-0.25, covariance(1, 0));
    EXPECT_DOUBLE_EQ(0.5, covariance(1, 1));
    // -0.25 / sqrt(0.375 x 0.5) = -1 / sqrt(3)
    EXPECT_DOUBLE_EQ(1.0, correlation(0, 0));
    EXPECT_NEAR(-0.5773502691896258, correlation(0, 1), 1e-15);
    EXPECT_NEAR(-0.5773502691896258, correlation(1, 0), 1e-15);
    EXPECT_DOUBLE_EQ(1.0, correlation(1, 1));
  }
  {
    SCOPED_TRACE("a row of zeros, as of an estimate that does not move, gets a diagonal of 1");
    // The zero row gets a variance of 1 and no covariance, and the other row is inverted alone:
    // 1/2 = 0.5.
    Inversion result = Invert({{0.0, 0.0}, {0.0, 2.0}});
    EXPECT_TRUE(result.built);
    EXPECT_DOUBLE_EQ(1.0, Active().covariance_matrix()(0, 0));
    EXPECT_DOUBLE_EQ(0.5, Active().covariance_matrix()(1, 1));
    EXPECT_DOUBLE_EQ(0.0, Active().covariance_matrix()(0, 1));
    EXPECT_DOUBLE_EQ(1.0, Active().correlation_matrix()(0, 0));
  }
  {
    // Scaled to a unit diagonal (each by 1 / sqrt(3)), eigenvalues 2 along (1, 1) and 0 along (1, -1): the 0 is
    // raised to the least of the others, 2, so the matrix inverted is 2 I on that scale, 6 I here: covariance I / 6.
    SCOPED_TRACE("singular: the flat direction is raised to the floor, and the warning says so");
    Inversion result = Invert({{3.0, 3.0}, {3.0, 3.0}});
    EXPECT_TRUE(result.built);
    EXPECT_NE(std::string::npos,
              result.warning.find("Warning: The Hessian of minimiser a at the fit is not positive "
                                  "definite: on the scale where each estimate's own curvature is "
                                  "1, 1 of its 2 curvatures is at most 1e-08 times the largest in size, 2"))
        << result.warning;
    EXPECT_NE(std::string::npos, result.warning.find("with that curvature raised to the least of the others, 2,"))
        << result.warning;
    EXPECT_NEAR(1.0 / 6.0, Active().covariance_matrix()(0, 0), 1e-12);
    EXPECT_NEAR(0.0, Active().covariance_matrix()(0, 1), 1e-12);
    EXPECT_NEAR(1.0 / 6.0, Active().covariance_matrix()(1, 1), 1e-12);
    // One curvature was raised: the zero along (1, -1).
    EXPECT_EQ(1u, Active().covariance_lift().raised);
  }
  {
    SCOPED_TRACE("a Hessian that is not finite");
    // The NaN lies in row 1, and the warning names catchability[survey_q].q. The rows follow the
    // order of the estimate blocks, r0 first.
    Inversion result = Invert({{2.0, 0.0}, {0.0, std::nan("")}});
    // No matrices are built, and the result is false.
    EXPECT_FALSE(result.built);
    EXPECT_NE(std::string::npos,
              result.warning.find("holds values that are not finite, so no covariance matrix has been built from it. "
                                  "The rows of these estimates are degenerate: catchability[survey_q].q"))
        << result.warning;
  }
}

// Only the Hessian of a minimum, positive definite over the estimates the search moved, gives a covariance matrix.
TEST_F(MinimiserTest, WhetherTheHessianIsThatOfAMinimum) {
  std::vector<std::string> lines = FitLines();
  lines.insert(lines.end(), {"@minimiser a", "type adolc"});
  Load(lines);
  ValidateAndBuild();
  // The eigenvalues are: 4 and 3 in the first case, 2 alone once the zero row is left out, 3 and
  // -1 for the saddle, 2 and 0 for the flat case, and -1 and 2 for the last.
  const std::vector<std::tuple<const char*, Minimiser::Hessian, bool>> cases = {
      {"positive definite", {{4.0, 2.0}, {2.0, 3.0}}, true},
      {"a row of zeros, an estimate the search did not move, is left out", {{0.0, 0.0}, {0.0, 2.0}}, true},
      {"a saddle: the determinant 1 - 4 is negative", {{1.0, 2.0}, {2.0, 1.0}}, false},
      {"flat along (1, -1)", {{1.0, 1.0}, {1.0, 1.0}}, false},
      {"a negative curvature", {{-1.0, 0.0}, {0.0, 2.0}}, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::get<0>(test));
    MinimiserAccess::HessianOf(Active()) = std::get<1>(test);
    EXPECT_EQ(std::get<2>(test), Active().HessianPositiveDefinite());
  }
}

// A model with no @estimate blocks has a Hessian of size 0. Building from it still succeeds and
// gives 0 x 0 matrices.
TEST_F(MinimiserTest, NoEstimatesGiveEmptyMatrices) {
  Load(testing::MinimalModel().Then(
      {"@time_step one", "processes ageing", "@ageing ageing", "categories male", "@minimiser a", "type adolc"}));
  ValidateAndBuild();
  EXPECT_TRUE(Active().BuildCovarianceMatrix());
  EXPECT_EQ(0u, Active().covariance_matrix().size1());
  EXPECT_EQ(0u, Active().correlation_matrix().size2());
}

TEST_F(MinimiserTest, EstimatesTheBestFit) {
  struct Case {
    const char* name;
    std::string r0_bounds;
    std::string transformation;
  };
  // With a log transformation the search works on log(r0), between log(100) and log(5000).
  const std::vector<Case> cases = {{"plain", "100 5000", ""}, {"log", "4.6 8.5", "log"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    // The transformation line is inserted five lines from the end, right before "@estimate
    // survey_q", so it falls inside r0's block.
    std::vector<std::string> lines = FitLines("600", c.r0_bounds, c.transformation);
    lines.insert(lines.end(), {"@minimiser a", "type adolc", "tolerance 1e-7"});
    Load(lines);
    // ASSERT ends the case when the run fails, since the values checked below would mean nothing.
    ASSERT_EQ("no error", Estimate());
    EXPECT_TRUE(Active().ending().converged);
    EXPECT_EQ("VUZ CONVERGENCE", Active().ending().words);
    // BestR0 = 1000 sqrt(1.09), about 1044.03, and BestQ = 250 sqrt(1.04) / 1044.03, about 0.2442.
    // Each is allowed a relative error of 1e-4.
    EXPECT_NEAR(BestR0(), ValueOf("process[recruitment].r0"), 1e-4 * BestR0());
    EXPECT_NEAR(BestQ(), ValueOf("catchability[survey_q].q"), 1e-4 * BestQ());
    // The final iteration's objective at the fit: ln(sigma1) + ln(sigma2), both z being 0.
    const double best = 0.5 * std::log(std::log(1.04)) + 0.5 * std::log(std::log(1.09));
    // 0.5 ln(0.039221) + 0.5 ln(0.086178), about -1.6193 - 1.2257 = -2.8450.
    EXPECT_NEAR(best, ObjectiveFunction::Instance()->score().value(), 1e-8);
    // The search ran in memory: no tape file was written where the run was started.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      EXPECT_NE(0u, entry.path().filename().string().rfind("ADOLC-", 0)) << entry.path();
  }
}

}  // namespace
}  // namespace korvel
