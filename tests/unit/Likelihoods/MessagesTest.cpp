// Every way a likelihood ends the run: the block it writes, the unit and function it names, and the exact text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LikelihoodCases.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

using testing::Active;
using testing::MakeComparisons;

// The observation that owns the likelihood: its block opens at line 40 of t.txt.
class Owner : public base::Object {
 public:
  Owner() {
    label_ = "survey";
    parameters_.set_defining_file_name("t.txt");
    parameters_.set_defining_line_number(40);
  }
};

// A likelihood of the kind, owned as an observation owns its own.
std::shared_ptr<Likelihood> MakeLikelihood(const char* kind) {
  // Throws a runtime error, not a fatal error, if the keyword makes no likelihood.
  std::shared_ptr<Likelihood> likelihood = testing::MakeLikelihood(kind);
  // The Owner is a temporary that ends with this statement; the messages below still expect its
  // label, file and line.
  likelihood->TakeLocationOf(Owner());
  return likelihood;
}

// Scores one list entry (E, O, e, p) with the kind.
std::function<void()> ScoreEntry(const char* kind, double expected, double observed, double error_value,
                                 double process_error, double delta) {
  // Captures by value because the callable runs after ScoreEntry has returned; each run makes a
  // new likelihood and an empty score list.
  return [=]() {
    std::vector<adouble> scores;
    MakeLikelihood(kind)->GetScores(scores, Active({expected}), Active({observed}), Active({error_value}),
                                    Active({process_error}), delta);
  };
}

// Every error a run ends with begins with the owning observation's location; the coding errors, which no
// configuration can cause, do not.
TEST(LikelihoodMessagesTest, EachFailureEndsTheRunWithItsText) {
  struct Case {
    const char* name;
    std::function<void()> run;
    bool coding_error;
    std::string source;  // unit and function of the Source line
    std::string message;
  };
  // The shared ending of every message about a value that must stay above 0 with a delta of 0;
  // each message puts the quantity and its value in parentheses before it.
  const std::string cannot_protect =
      " must be above 0 to enter a logarithm or a divisor, and a delta of 0 cannot keep it there. Give the "
      "observation a delta above 0";
  // Worked numbers of the one-entry cases: the multinomial N x observed + 1 is 10 x -0.5 + 1 = -4;
  // the binomial N x (1 - observed) + 1 is 10 x (1 - 1.5) + 1 = -4; a cv of 0 gives sigma =
  // sqrt(ln(1 + 0)) = 0; and an expected value of 1 leaves 1 - 1 = 0.
  const std::vector<Case> cases = {
      {"binomial list simulation, negative error value",
       [] {
         // Only the second error value is negative, and the message names it as i = 1, so entries
         // count from 0.
         std::vector<adouble> observed;
         MakeLikelihood("binomial")
             ->SimulateObserved({"a", "b"}, observed, Active({0.5, 0.5}), Active({10, -1}), Active({0, 0}), 1e-10);
       },
       false, "source/Likelihoods/Children/Binomial:SimulateObserved",
       "At line 40 in file t.txt: survey: error_value (-1) was less than 0.0 when simulating an observed value (i = "
       "1)"},
      {"binomial_approx list simulation, negative error value",
       [] {
         // The value is printed as given, -2.5, and the single entry is i = 0.
         std::vector<adouble> observed;
         MakeLikelihood("binomial_approx")
             ->SimulateObserved({"a"}, observed, Active({0.5}), Active({-2.5}), Active({0}), 1e-10);
       },
       false, "source/Likelihoods/Children/BinomialApprox:SimulateObserved",
       "At line 40 in file t.txt: survey: error_value (-2.5) was less than 0.0 when simulating an observed value (i "
       "= 0)"},
      {"multinomial initial score of two years",
       [] {
         // Two years handed to a score that takes one is a coding error, so its message carries no
         // location prefix.
         MakeLikelihood("multinomial")
             ->GetInitialScore(
                 MakeComparisons({{2000, "a", 1, 0.5, 0.5, 10, 0, 1e-11}, {2001, "a", 1, 0.5, 0.5, 10, 0, 1e-11}}));
       },
       true, "source/Likelihoods/Children/Multinomial:GetInitialScore",
       "the multinomial likelihood scores the comparisons of one year, but was handed those of 2 years"},
      {"normal, expected 0 and delta 0", ScoreEntry("normal", 0, 1, 0.2, 0, 0), false,
       "source/Likelihoods/Children/Normal:ScoreEntry",
       "At line 40 in file t.txt: survey: The normal likelihood cannot score entry 0: the standard deviation cv x "
       "expected (0)" +
           cannot_protect},
      {"lognormal comparison, observed 0 and delta 0",
       [] {
         // Scored as comparisons, the message names the category, age and year instead of an entry
         // index.
         Likelihood::Comparisons comparisons = MakeComparisons({{2001, "male+female", 4, 0.5, 0, 0.2, 0, 0}});
         MakeLikelihood("lognormal")->GetScores(comparisons);
       },
       false, "source/Likelihoods/Children/LogNormal:ScoreEntry",
       "At line 40 in file t.txt: survey: The lognormal likelihood cannot score the comparison of category male+female "
       "at age 4 in year 2001: the "
       "observed value (0)" +
           cannot_protect},
      {"lognormal, expected 0 and delta 0", ScoreEntry("lognormal", 0, 0.5, 0.2, 0, 0), false,
       "source/Likelihoods/Children/LogNormal:ScoreEntry",
       "At line 40 in file t.txt: survey: The lognormal likelihood cannot score entry 0: the expected value (0)" +
           cannot_protect},
      {"lognormal_with_q, cv 0 and delta 0", ScoreEntry("lognormal_with_q", 0.5, 0.5, 0, 0, 0), false,
       "source/Likelihoods/Children/LogNormal:ScoreEntry",
       "At line 40 in file t.txt: survey: The lognormal likelihood cannot score entry 0: sigma = sqrt(ln(1 + cv^2)) "
       "(0)" +
           cannot_protect},
      {"multinomial, expected 0 and delta 0 with a count", ScoreEntry("multinomial", 0, 0.5, 10, 0, 0), false,
       "source/Likelihoods/Children/Multinomial:ScoreEntry",
       "At line 40 in file t.txt: survey: The multinomial likelihood cannot score entry 0: the expected value (0)" +
           cannot_protect},
      {"multinomial, negative observed value", ScoreEntry("multinomial", 0.5, -0.5, 10, 0, 1e-11), false,
       "source/Likelihoods/Children/Multinomial:ScoreEntry",
       "At line 40 in file t.txt: survey: The multinomial likelihood cannot score entry 0: N x observed + 1 (-4) must "
       "be above 0 to enter the "
       "log-gamma function. Check its observed value (-0.5) and error value (10)"},
      {"multinomial initial score, negative error value",
       [] {
         // N + 1 is -3 + 1 = -2 for entry 1; entry 0, with N of 10, passes.
         MakeLikelihood("multinomial")->GetInitialScore({"a", "b"}, Active({0, 0}), Active({10, -3}));
       },
       false, "source/Likelihoods/Children/Multinomial:GroupTerm",
       "At line 40 in file t.txt: survey: The multinomial likelihood cannot score entry 1: N + 1 (-2) must be above 0 "
       "to enter the log-gamma "
       "function. Check its error value (-3)"},
      {"binomial, observed above 1", ScoreEntry("binomial", 0.5, 1.5, 10, 0, 1e-10), false,
       "source/Likelihoods/Children/Binomial:ScoreEntry",
       "At line 40 in file t.txt: survey: The binomial likelihood cannot score entry 0: N x (1 - observed) + 1 (-4) "
       "must be above 0 to enter the "
       "log-gamma function. Check its observed value (1.5) and error value (10)"},
      {"binomial, expected 1 and delta 0 with failures", ScoreEntry("binomial", 1, 0.5, 10, 0, 0), false,
       "source/Likelihoods/Children/Binomial:ScoreEntry",
       "At line 40 in file t.txt: survey: The binomial likelihood cannot score entry 0: 1 - the expected value (0)" +
           cannot_protect},
      {"binomial_approx, expected 0 and delta 0", ScoreEntry("binomial_approx", 0, 0.5, 10, 0, 0), false,
       "source/Likelihoods/Children/BinomialApprox:ScoreEntry",
       "At line 40 in file t.txt: survey: The binomial_approx likelihood cannot score entry 0: sigma = sqrt(expected x "
       "(1 - expected) / N) (0)" +
           cannot_protect},
      {"binomial_approx, N 0 and delta 0", ScoreEntry("binomial_approx", 0.5, 0.5, 0, 0, 0), false,
       "source/Likelihoods/Children/BinomialApprox:ScoreEntry",
       "At line 40 in file t.txt: survey: The binomial_approx likelihood cannot score entry 0: the sample size N (0)" +
           cannot_protect},
      {"a list shorter than expected",
       [] {
         // Two expected values but one observed value: the length check names both counts and
         // marks a coding error.
         std::vector<adouble> scores;
         MakeLikelihood("normal")->GetScores(scores, Active({1, 2}), Active({1}), Active({0.2, 0.2}), Active({0, 0}),
                                             1e-10);
       },
       true, "source/Likelihoods/Likelihood:CheckEntries",
       "a list handed to the likelihood holds 1 entries where 2 are needed"},
      {"normal list simulation, an expected value that is not finite",
       [] {
         // HUGE_VAL prints as inf; entry 0, with an expected value of 10, draws without complaint.
         std::vector<adouble> observed;
         MakeLikelihood("normal")->SimulateObserved({"a", "b"}, observed, Active({10, HUGE_VAL}), Active({0.2, 0.2}),
                                                    Active({0, 0}), 1e-10);
       },
       false, "source/Likelihoods/Children/Normal:RequireDrawable",
       "At line 40 in file t.txt: survey: The normal likelihood cannot simulate entry 1: the expected value (inf) is "
       "not finite, so no value can be drawn from it"},
      {"normal list simulation, a standard deviation that overflows",
       [] {
         // Both inputs are finite, but the standard deviation cv x expected, 1e10 x 1e300,
         // overflows to inf.
         std::vector<adouble> observed;
         MakeLikelihood("normal")->SimulateObserved({"a"}, observed, Active({1e300}), Active({1e10}), Active({0}),
                                                    1e-10);
       },
       false, "source/Likelihoods/Children/Normal:RequireDrawable",
       "At line 40 in file t.txt: survey: The normal likelihood cannot simulate entry 0: the standard deviation cv x "
       "expected (inf) is not finite, so no value can be drawn from it"},
      {"normal list simulation, an expected value of 0 with a delta of 0",
       [] {
         // With a delta of 0 the zero expected value of entry 1 has nothing to stand for its draw;
         // entry 0 expects 10 and passes.
         std::vector<adouble> observed;
         MakeLikelihood("normal")->SimulateObserved({"a", "b"}, observed, Active({10, 0}), Active({0.2, 0.2}),
                                                    Active({0, 0}), 0.0);
       },
       false, "source/Likelihoods/Children/Normal:DrawOrDelta",
       "At line 40 in file t.txt: survey: The normal likelihood cannot simulate entry 1: the expected value (0) is "
       "not above 0, so no value is drawn, and the observation's delta, which stands for the value then, is 0, a "
       "value the observation does not hold. Give the observation a delta above 0"},
      // ln(1e-320) - s^2 / 2 with s = sqrt(2 ln 1e300) = 37.2 is some -1428 on the log scale: every draw underflows.
      {"lognormal list simulation, no draw above 0",
       [] {
         // 1e-320 is below the smallest normal double, so it is stored as a subnormal and prints
         // as 9.99989e-321.
         std::vector<adouble> observed;
         MakeLikelihood("lognormal")
             ->SimulateObserved({"a"}, observed, Active({1e-320}), Active({1e300}), Active({0}), 1e-10);
       },
       false, "source/Likelihoods/Children/LogNormal:DrawOrDelta",
       "At line 40 in file t.txt: survey: The lognormal likelihood cannot simulate entry 0: 1000 draws around the "
       "expected value (9.99989e-321) with the cv (1e+300) all came out at 0 or below, and the observation holds only "
       "values above 0"},
      {"multinomial comparison simulation, a year that expects no fish with a delta of 0",
       [] {
         // Both comparisons of 2003 expect 0, so the year as a whole is refused, not one
         // comparison.
         Likelihood::Comparisons comparisons =
             MakeComparisons({{2003, "a", 1, 0, 0.5, 50, 0, 0}, {2003, "b", 1, 0, 0.5, 50, 0, 0}});
         MakeLikelihood("multinomial")->SimulateObserved(comparisons);
       },
       false, "source/Likelihoods/Children/Multinomial:SimulateYear",
       "At line 40 in file t.txt: survey: The multinomial likelihood cannot simulate the year 2003: every expected "
       "proportion of the year is 0, and with a delta of 0 no composition drawn then can be scored. Give the "
       "observation a delta above 0"},
      {"multinomial comparison simulation, a sample size above the most trials",
       [] {
         // Both sample sizes of 1e18 pass the 1e+17 limit; the first comparison of the year, age
         // 1, is the one named.
         Likelihood::Comparisons comparisons =
             MakeComparisons({{2000, "a", 1, 0.5, 0.5, 1e18, 0, 1e-11}, {2000, "a", 2, 0.5, 0.5, 1e18, 0, 1e-11}});
         MakeLikelihood("multinomial")->SimulateObserved(comparisons);
       },
       false, "source/Likelihoods/Children/Multinomial:SimulatedTrials",
       "At line 40 in file t.txt: survey: The multinomial likelihood cannot simulate the comparison of category a at "
       "age 1 in year 2000: the sample size N (1e+18) must be a number no larger than 1e+17, the most trials a "
       "simulated draw takes"},
      {"multinomial comparison simulation, an expected value that is not a number",
       [] {
         // Age 1 is finite and passes; the NaN at age 2 is named and printed as nan.
         Likelihood::Comparisons comparisons =
             MakeComparisons({{2001, "a", 1, 0.5, 0.5, 50, 0, 1e-11}, {2001, "a", 2, std::nan(""), 0.5, 50, 0, 1e-11}});
         MakeLikelihood("multinomial")->SimulateObserved(comparisons);
       },
       false, "source/Likelihoods/Children/Multinomial:RequireDrawable",
       "At line 40 in file t.txt: survey: The multinomial likelihood cannot simulate the comparison of category a at "
       "age 2 in year 2001: the expected value (nan) is not finite, so no value can be drawn from it"},
      {"binomial list simulation, an infinite sample size",
       [] {
         // An infinite sample size fails the same 1e+17 limit as a finite one that is too large,
         // and prints as inf.
         std::vector<adouble> observed;
         MakeLikelihood("binomial")
             ->SimulateObserved({"a"}, observed, Active({0.5}), Active({HUGE_VAL}), Active({0}), 1e-10);
       },
       false, "source/Likelihoods/Children/Binomial:SimulatedTrials",
       "At line 40 in file t.txt: survey: The binomial likelihood cannot simulate entry 0: the sample size N (inf) "
       "must be a number no larger than 1e+17, the most trials a simulated draw takes"},
      {"multinomial list simulation, observed of another length",
       [] {
         // Observed comes in holding one entry for two expected values; the other simulations
         // start from an empty list, which is accepted, while a list of the wrong length is a
         // coding error.
         std::vector<adouble> observed = Active({0.5});
         MakeLikelihood("multinomial")
             ->SimulateObserved({"a", "a"}, observed, Active({0.5, 0.5}), Active({10, 10}), Active({0, 0}), 1e-10);
       },
       true, "source/Likelihoods/Children/Multinomial:SimulateObserved",
       "the list of observed values holds 1 entries where the 2 expected values need one each"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      // Reached only if run returned, so a case that raises no error fails; any other exception
      // type escapes the catch and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const utilities::FatalError& error) {
      // what() holds the message with its location prefix but without the rest of the written
      // block.
      EXPECT_EQ(c.message, error.what());
      const std::string block = error.block();
      // Only the unit and function are matched, up to "(Line: ", so the check holds whatever line
      // of the source raised the error.
      EXPECT_NE(std::string::npos, block.find("\nSource: " + c.source + " (Line: ")) << block;
      // Coding errors must carry the coding-error heading in their block and configuration errors
      // must not.
      EXPECT_EQ(c.coding_error, block.find("[ERROR] - A coding error") != std::string::npos) << block;
    }
  }
}

}  // namespace
}  // namespace korvel
