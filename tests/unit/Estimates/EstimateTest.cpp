// One estimate: the minimiser's view of its value through the transformation, what it writes into the model, the
// keywords it converts, and its MCMC flag.
#include "Estimates/Estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Estimates/EstimatesFixture.h"

namespace korvel {
namespace {

using testing::EstimatesFixture;

// Each test that loops over cases calls SetUp and TearDown itself around every case. This empties
// the estimates manager, so each case's one estimate is at index 0 and nothing written to r0 by an
// earlier case remains.
class EstimateTest : public EstimatesFixture {
 protected:
  // The one estimate of r0 with the given extra lines (from line 5 on).
  static Estimate& EstimateOfR0(const std::vector<std::string>& extra_lines) {
    std::vector<std::string> lines = {"@estimate process[recruitment].r0", "type uniform", "lower_bound 1",
                                      "upper_bound 2000"};
    lines.insert(lines.end(), extra_lines.begin(), extra_lines.end());
    Run(lines);
    // The reference points into the manager's list. It is only good until the next SetUp or
    // TearDown empties that list, and at(0) throws if Run made no estimate.
    return *Estimates().at(0);
  }
};

// One row: the value put straight into the model, what GetValue should report, the value handed to
// SetValue, and what the target holds afterwards.
struct ScaleCase {
  const char* name;
  std::vector<std::string> lines;
  double model_value;
  double minimiser_value;  // GetValue of model_value
  double written;          // SetValue of this
  double stored;           // what the model then holds
};

TEST_F(EstimateTest, TheMinimiserSeesAndWritesThroughTheTransformation) {
  const double e_squared = 7.38905609893065;  // e^2
  // Traced: log sees 1 as ln 1 = 0 and writes 2 back as e^2 ≈ 7.389. For sqrt, -3 comes back as
  // (-3)^2 = 9, so the sign is lost. For "log inverse", log applies: 1 is seen as 0, and 0 comes
  // back as e^0 = 1.
  const std::vector<ScaleCase> cases = {
      {"no transformation", {}, 1000, 1000, 250, 250},
      {"log: ln 1 = 0, and 2 comes back as e^2", {"transformation log"}, 1, 0, 2, e_squared},
      {"sqrt: 9 is seen as 3, and -3 comes back as 9", {"transformation sqrt"}, 9, 3, -3, 9},
      {"inverse: 2 is seen as 0.5, and 4 comes back as 0.25", {"transformation inverse"}, 2, 0.5, 4, 0.25},
      {"inverse keeps 0 at 0 both ways", {"transformation inverse"}, 0, 0, 0, 0},
      {"only the first name counts", {"transformation log inverse"}, 1, 0, 0, 1},
  };
  for (const ScaleCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    Estimate& estimate = EstimateOfR0(test.lines);
    adouble* r0 = Value("process[recruitment].r0");
    // If the target were not the model's r0, the writes through r0 below would not be what the
    // estimate reads, so the case stops here.
    ASSERT_EQ(r0, estimate.target());
    *r0 = test.model_value;
    // The tolerance covers the rounding in ln and exp and the 15 digits given for e^2.
    EXPECT_NEAR(test.minimiser_value, estimate.GetValue().value(), 1e-12);
    estimate.SetValue(test.written);
    EXPECT_NEAR(test.stored, r0->value(), 1e-12);
    TearDown();
  }
}

// Each start value lies inside its transformation's domain. For example, sqrt sees 4 as 2 and
// writes 2 back as 4. The looser 1e-9 allows for ln 1000 ≈ 6.9078 going back through exp, which
// scales the rounding by about 1000.
TEST_F(EstimateTest, WritingBackWhatTheMinimiserSawLeavesTheValue) {
  const std::vector<std::pair<const char*, double>> cases = {{"log", 1000}, {"sqrt", 4}, {"inverse", 8}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.first);
    SetUp();
    Estimate& estimate = EstimateOfR0({std::string("transformation ") + test.first});
    *estimate.target() = test.second;
    // GetValue's result goes straight back as the minimiser's value.
    estimate.SetValue(estimate.GetValue());
    EXPECT_NEAR(test.second, estimate.target()->value(), 1e-9);
    TearDown();
  }
}

// The target is set after Run, so the start-value check of the later test never sees it. Only the
// arithmetic acts: ln 0 gives -inf, and no error is raised.
TEST_F(EstimateTest, OutsideItsDomainATransformationGivesWhatTheArithmeticGives) {
  Estimate& estimate = EstimateOfR0({"transformation log"});
  *estimate.target() = 0.0;
  EXPECT_EQ(-std::numeric_limits<double>::infinity(), estimate.GetValue().value());
}

// Each case is loaded only. ValidateAndBuild runs inside FatalMessage, so the message is caught
// and compared. It cites the line of the keyword at fault.
TEST_F(EstimateTest, BoundsTheWrongWayRoundAndUnknownTransformationsAreRefusedAtTheirLines) {
  struct BadCase {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<BadCase> cases = {
      {{"@estimate process[recruitment].r0", "type uniform", "lower_bound 2000", "upper_bound 1"},
       "At line 3 of file t.txt: lower_bound: lower_bound (2000) cannot be greater than upper_bound (1) for the "
       "estimate process[recruitment].r0"},
      // Each estimate of a block has its own pair; the second is the wrong way round.
      {{"@estimate", "type uniform", "parameter selectivity[shape].v(1,2)", "lower_bound 0 0.5", "upper_bound 1 0.4"},
       "At line 4 of file t.txt: lower_bound: lower_bound (0.5) cannot be greater than upper_bound (0.4) for the "
       "estimate selectivity[shape].v(2)"},
      // Names are matched exactly, letter case included.
      {{"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 2000", "transformation Log"},
       "At line 5 of file t.txt: transformation: transformation Log is not one of log, inverse or sqrt"},
      {{"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 2000",
        "transformation square_root log"},
       "At line 5 of file t.txt: transformation: transformation square_root is not one of log, inverse or sqrt"},
  };
  for (const BadCase& test : cases) {
    SCOPED_TRACE(test.message);
    SetUp();
    LoadWithModel(test.lines);
    EXPECT_EQ(test.message, FatalMessage([] { ValidateAndBuild(); }));
    TearDown();
  }

  // Equal bounds hold the value where it is, and a transformed estimate's bounds are on the transformed scale.
  SetUp();
  // Equal bounds pass for the estimate itself, though the information object in InfoTest refuses
  // equal bounds.
  Run({"@estimate process[recruitment].r0", "type uniform", "lower_bound 1000", "upper_bound 1000"});
  EXPECT_EQ(1u, Estimates().size());
  // SetUp runs again without TearDown; SetUp alone empties the manager, so the count below is 1
  // and not 2.
  SetUp();
  // r0 is 1000, which lies outside 5 to 8. But ln 1000 ≈ 6.91 lies inside, which fits the bounds
  // being read on the log scale.
  Run({"@estimate process[recruitment].r0", "type uniform", "lower_bound 5", "upper_bound 8", "transformation log"});
  EXPECT_EQ(1u, Estimates().size());
}

TEST_F(EstimateTest, AStartValueItsTransformationCannotTakeIsRefusedAtTheTransformationNamingItsLine) {
  struct StartCase {
    const char* transformation;
    const char* start;
    std::string message;
  };
  // Each expected message is these three pieces around the transformation name and the start text.
  // The tail says what the start became on the search's scale.
  const std::string at_transformation = "At line 5 of file t.txt: transformation: ";
  const std::string start_of = " cannot take the start value of selectivity[shifted].a50, ";
  const std::string written = " (At line 8 of file t.txt: a50), which is ";
  const std::vector<StartCase> cases = {
      {"log", "-2",
       at_transformation + "log" + start_of + "-2" + written +
           "nan on the log scale the search starts from: log(x) needs x above 0.0"},
      {"log", "0",
       at_transformation + "log" + start_of + "0" + written +
           "-inf on the log scale the search starts from: log(x) needs x above 0.0"},
      {"sqrt", "-2",
       at_transformation + "sqrt" + start_of + "-2" + written +
           "nan on the sqrt scale the search starts from: sqrt(x) needs x of 0.0 or more"},
      {"sqrt", "0", "no error"},
      // 1 / 1e-320 is past the largest double.
      {"inverse", "1e-320",
       at_transformation + "inverse" + start_of + "1e-320" + written +
           "inf on the inverse scale the search starts from: 1 / x needs x of 0.0 or far enough "
           "from it for 1 / x to be finite"},
      {"inverse", "0", "no error"},
  };
  // The inverse case 1e-320 fails because its reciprocal, 1e320, is past the largest double (about
  // 1.8e308) and becomes inf. By contrast, 0 maps to 0, as the first test shows.
  for (const StartCase& test : cases) {
    SCOPED_TRACE(std::string(test.transformation) + " of " + test.start);
    SetUp();
    LoadWithModel({"@estimate selectivity[shifted].a50", "type uniform", "lower_bound -1", "upper_bound 1",
                   std::string("transformation ") + test.transformation, "@selectivity shifted", "type logistic",
                   std::string("a50 ") + test.start, "ato95 1"});
    EXPECT_EQ(test.message, FatalMessage([] { ValidateAndBuild(); }));
    TearDown();
  }
}

// Bounds are turned back to the model's scale before being checked against the target's range. For
// example, log 0.1 is e^0.1 ≈ 1.105, which is above u_max's top of 1.0. Inverse 1 to 4 becomes 1
// down to 0.25, which is inside.
TEST_F(EstimateTest, BoundsAreHeldToTheTargetsRangeOnTheModelsScale) {
  struct RangeCase {
    const char* name;
    std::string target;
    std::string lower_bound;
    std::string upper_bound;
    std::string transformation;
    std::string message;
  };
  // u_max of the fishing event is accepted from 0.0 to 1.0, both included; ato95 of the logistic curve above 0.
  const std::string u_max_words = " of the estimate of process[fishing].u_max must be between 0.0 and 1.0 (inclusive)";
  const std::string ato95_words = " of the estimate of selectivity[logistic].ato95 cannot be less than or equal to 0.0";
  const std::vector<RangeCase> cases = {
      {"both closed ends", "process[fishing].u_max", "0", "1", "", "no error"},
      {"above the closed end", "process[fishing].u_max", "0", "1.01", "",
       "At line 4 of file t.txt: upper_bound (1.01)" + u_max_words},
      {"at the open end", "selectivity[logistic].ato95", "0", "2", "",
       "At line 3 of file t.txt: lower_bound (0)" + ato95_words},
      // e^0.1 = 1.10517091807564762...
      {"log: 0.1 is e^0.1", "process[fishing].u_max", "-1", "0.1", "log",
       "At line 4 of file t.txt: upper_bound (0.1 on the log scale, so 1.1051709180756477)" + u_max_words},
      // The inverse turns the bounds round: 1 and 4 are the values 1 and 0.25.
      {"inverse: 1 to 4 is 0.25 to 1", "process[fishing].u_max", "1", "4", "inverse", "no error"},
      {"inverse: 0.5 is 2", "process[fishing].u_max", "0.5", "4", "inverse",
       "At line 3 of file t.txt: lower_bound (0.5 on the inverse scale, so 2)" + u_max_words},
      // 0 is the value 0, but just above it the search gives values as large as it likes.
      {"inverse from 0", "process[fishing].u_max", "0", "4", "inverse",
       "At line 3 of file t.txt: lower_bound (0 on the inverse scale: just above 0 the search gives values without "
       "limit)" +
           u_max_words},
      {"inverse across 0: -1 is -1", "selectivity[logistic].ato95", "-1", "1", "inverse",
       "At line 3 of file t.txt: lower_bound (-1 on the inverse scale, so -1)" + ato95_words},
      // Below 0 on the square root's scale, but not across it: -2 to -0.5 is 4 down to 0.25.
      {"sqrt: -2 to -0.5 is 0.25 to 4", "selectivity[logistic].ato95", "-2", "-0.5", "sqrt", "no error"},
      {"sqrt across 0 reaches 0", "selectivity[logistic].ato95", "-0.5", "2", "sqrt",
       "At line 3 of file t.txt: lower_bound (-0.5 on the sqrt scale, below the 0 that the search passes on its way "
       "to upper_bound, which gives 0)" +
           ato95_words},
  };
  for (const RangeCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    std::vector<std::string> lines = {"@estimate " + test.target, "type uniform", "lower_bound " + test.lower_bound,
                                      "upper_bound " + test.upper_bound};
    // An empty transformation adds no line, so that case has four lines.
    if (!test.transformation.empty()) lines.push_back("transformation " + test.transformation);
    LoadWithModel(lines);
    EXPECT_EQ(test.message, FatalMessage([] { ValidateAndBuild(); }));
    TearDown();
  }
}

// With no mcmc line the flag is true. Each of the three spellings turns it off, including the
// capital N.
TEST_F(EstimateTest, TheMcmcFlagHoldsTheEstimateUnlessSetFalse) {
  EXPECT_TRUE(EstimateOfR0({}).mcmc());
  for (const char* word : {"false", "N", "0"}) {
    SCOPED_TRACE(word);
    SetUp();
    EXPECT_FALSE(EstimateOfR0({std::string("mcmc ") + word}).mcmc());
    TearDown();
  }
}

TEST_F(EstimateTest, StoredOnlyKeywordsAreAcceptedAndConverted) {
  // prior, estimation_phase and same are accepted without error. Neither the enabled flag nor the
  // parameter text changes, even though same names another target.
  Estimate& estimate = EstimateOfR0({"prior none", "estimation_phase 2", "same process[fishing].u_max"});
  EXPECT_TRUE(estimate.enabled());
  EXPECT_EQ("process[recruitment].r0", estimate.parameter());

  SetUp();
  LoadWithModel({"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 2000",
                 "estimation_phase first"});
  EXPECT_EQ("At line 5 of file t.txt: estimation_phase: the value first is not a whole number of 0 or more",
            FatalMessage([] { ValidateAndBuild(); }));

  SetUp();
  LoadWithModel(
      {"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 2000", "mcmc maybe"});
  EXPECT_EQ("At line 5 of file t.txt: mcmc: the value maybe is not true or false (or t, f, yes, no, y, n, 1, 0)",
            FatalMessage([] { ValidateAndBuild(); }));
}

}  // namespace
}  // namespace korvel
