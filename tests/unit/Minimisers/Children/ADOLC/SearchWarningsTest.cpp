// The texts of the warnings a search ends with, from verdicts and candidates made by hand.
#include "Minimisers/Children/ADOLC/SearchWarnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

using Verdict = MinimumCheck::Verdict;
using Direction = MinimumCheck::Direction;

std::string Letter(std::size_t i) { return std::string(1, static_cast<char>('a' + i)); }
std::string YearClass(std::size_t i) { return "process[recruitment].ycs_values(" + std::to_string(i + 1) + ")"; }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Every remedy a fit can be given, and none beyond starting elsewhere.
SearchWarnings::Remedies AllRemedies() {
  SearchWarnings::Remedies remedies;
  remedies.more_evaluations = true;
  remedies.tighter_tolerance = true;
  return remedies;
}

const char* const kOpening =
    "The search ended as converged at a point that is no minimum: the objective does not curve upwards in every "
    "direction there. On the scale where each estimate's own curvature is 1, ";

TEST(SearchWarnings, AKinkNamesTheCatchesThatMeetTheirCapsThere) {
  const std::vector<Kink> kinks = {{0, -2.0, 3.0}};
  const std::string opening =
      "The objective's slope differs either side of the best point along a (-2 below it and 3 above it, on the "
      "search's scale): the point lies on a kink, where the gradient is the slope of one side only and the curvature "
      "cannot show a minimum. ";
  const std::string closing = "; a fit may lie on it, but the check cannot show that it does";
  struct Case {
    const char* name;
    std::vector<processes::CatchCaps::Met> catches;
    std::string middle;
  };
  const Case cases[] = {
      {"none", {}, "A catch that meets its cap there, or a value at a cut-off, makes one"},
      {"one year",
       {{"fishing", {2000}}},
       "There the catch of process fishing meets its cap u_max in 2000, which makes one"},
      {"two processes",
       {{"fishing", {1985, 1990}}, {"trawl", {1971, 1972, 1980}}},
       "There the catch of process fishing meets its cap u_max in 1985 and 1990, and that of process trawl in 1971, "
       "1972 and 1980, which makes one"},
      {"many years",
       {{"fishing", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"a", {1}}, {"b", {2}}},
       "There the catch of process fishing meets its cap u_max in 1, 2, 3, 4, 5, 6, 7 and 3 other years, that of "
       "process a in 1, and that of process b in 2, which makes one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(opening + c.middle + closing, SearchWarnings::Kinks(kinks, c.catches, Letter));
  }
}

TEST(SearchWarnings, ALimitIsNamedWithWhatToRaise) {
  EXPECT_EQ(
      "The search stopped at its limit of 5 function evaluations, before it converged: the reports that follow show "
      "the last point it accepted, not a fit. Allow it more with the minimiser's \"evaluations\", or start it nearer "
      "the fit",
      SearchWarnings::LimitReached(FMM::Limit::kEvaluations, 5));
  EXPECT_EQ(
      "The search stopped at its limit of 1 iteration, before it converged: the reports that follow show the last "
      "point it accepted, not a fit. Allow it more with the minimiser's \"iterations\", or start it nearer the fit",
      SearchWarnings::LimitReached(FMM::Limit::kIterations, 1));
}

TEST(SearchWarnings, DirectionsThatCurveDownAreToldFromFlatOnesAndTheSteepestGradientIsNamed) {
  struct Case {
    const char* name;
    std::vector<Direction> directions;
    double largest;
    std::vector<MinimumCheck::Slope> steepest;
    std::string rest;
  };
  const Case cases[] = {
      // On the scale of unit curvatures the objective falls by 1400^2 / 2 along a alone: far more than a minimum
      // leaves, so the advice is about the slope; c's component is below a tenth of a's and is not named.
      {"steep",
       {{-0.5, {{0, 0.8}, {1, -0.6}}, false}, {-3e-11, {{2, 1.0}}, true}},
       2.5,
       {{0, 1400.0}, {1, -200.0}, {2, 3.0}},
       "its curvature is -0.5 along a (0.8), b (-0.6), and it is flat along c (1) (a curvature whose size is at most "
       "1e-08 times the largest, 2.5, holds nothing but rounding: flat). On that scale the gradient is largest along a "
       "(1400), b (-200): the "
       "objective still falls steeply there, and the search stopped short of a minimum. Start the search elsewhere, "
       "allow it more evaluations or give it a tighter tolerance"},
      // Where the gradient is small, a flat direction is the thing to mend.
      {"flat",
       {{0.0, {{2, 1.0}}, true}},
       2.5,
       {{2, 0.01}},
       "it is flat along c (1) (a curvature whose size is at most 1e-08 times the largest, 2.5, holds nothing but "
       "rounding: flat). On that scale the gradient is largest along c (0.01). Start the search elsewhere, allow it "
       "more evaluations or give "
       "it a tighter tolerance; an estimate that neither the data nor its prior determine has no curvature: fix it or "
       "give it a prior"},
      // Flat only where the Newton steps lead: two estimates that enter the objective only as their product.
      {"flat past the step",
       {{2e-7, {{0, 0.7}, {1, -0.7}}, true, {}, true}},
       2.5,
       {},
       "it is flat along a (0.7), b (-0.7) where the Newton steps from the point lead (a curvature whose size is at "
       "most 1e-08 times the largest, 2.5, holds nothing but rounding: flat). Start the search elsewhere, allow it "
       "more evaluations or give it a tighter tolerance; an estimate that neither the data nor its prior determine "
       "has no curvature: fix it or give it a prior"},
      // No curvature at all, and no gradient to name.
      {"nothing curves",
       {{0.0, {{0, 1.0}}, true}, {0.0, {{1, 1.0}}, true}},
       0.0,
       {{0, 0.0}, {1, 0.0}},
       "it is flat along a (1); b (1) (its curvature is 0 in every direction). Start the search elsewhere, allow it "
       "more evaluations or give it a tighter tolerance; an estimate that neither the data nor its prior determine "
       "has no curvature: fix it or give it a prior"},
  };
  for (const Case& c : cases) {
    Verdict verdict;
    verdict.not_positive = c.directions;
    verdict.largest_curvature = c.largest;
    verdict.steepest = c.steepest;
    EXPECT_EQ(std::string(kOpening) + c.rest, SearchWarnings::NotMinimum(verdict, Letter, AllRemedies())) << c.name;
  }
}

TEST(SearchWarnings, ManyDirectionsFitInAThousandCharacters) {
  // Twenty directions that curve down and ten flat ones, each of sixteen year class strengths, and thirty gradient
  // components of similar size: at most five directions are named, three estimates each, and the rest are counted.
  struct Case {
    std::size_t down;
    std::size_t flat;
  };
  for (const Case& c : {Case{20, 10}, Case{0, 30}, Case{2, 28}}) {
    SCOPED_TRACE(std::to_string(c.down) + " down, " + std::to_string(c.flat) + " flat");
    Verdict verdict;
    verdict.largest_curvature = 3.0;
    for (std::size_t d = 0; d < c.down + c.flat; ++d) {
      Direction direction{d < c.down ? -1.0 - static_cast<double>(d) : 0.0, {}, d >= c.down};
      for (std::size_t w = 0; w < 16; ++w) direction.weights.push_back({(d + w) % 30, 0.25});
      verdict.not_positive.push_back(direction);
    }
    for (std::size_t i = 0; i < 30; ++i) verdict.steepest.push_back({i, 2000.0 - static_cast<double>(i)});
    const std::string text = SearchWarnings::NotMinimum(verdict, YearClass, AllRemedies());
    EXPECT_LE(text.size(), SearchWarnings::kMaxCurvatureText) << text;
    EXPECT_EQ(0u, text.find(kOpening)) << text;
    EXPECT_NE(std::string::npos, text.find("stopped short of a minimum")) << text;
    // Each named direction says how many of its estimates it leaves out.
    const std::size_t named = Count(text, ", and 13 more");
    EXPECT_GE(named, 1u) << text;
    EXPECT_LE(named, 5u) << text;
    const std::size_t down_named = std::min(named, c.down);
    if (down_named < c.down) {
      EXPECT_NE(std::string::npos,
                text.find("; and " + std::to_string(c.down - down_named) + " more directions that curve downwards"))
          << text;
    }
    const std::size_t flat_named = named - down_named;
    const std::string flat_rest = flat_named == 0 ? "flat along " + std::to_string(c.flat) + " other directions"
                                                  : "; and " + std::to_string(c.flat - flat_named) + " more flat";
    EXPECT_NE(std::string::npos, text.find(flat_rest)) << text;
  }
}

TEST(SearchWarnings, AFlatDirectionIsNamedByItsEstimatesBesideALongAccountOfWhyTheFitStopped) {
  // Twenty-nine flat directions of two year classes each, three steep gradient components and the fit's account of
  // its rounds, as a large model's fit ends: the first flat direction is named by its estimates, the rest counted,
  // not "29 other directions" with none named.
  Verdict verdict;
  verdict.largest_curvature = 47.3;
  for (std::size_t d = 0; d < 29; ++d) verdict.not_positive.push_back({0.0, {{d, 0.7}, {d + 1, -0.7}}, true});
  for (std::size_t i = 0; i < 3; ++i) verdict.steepest.push_back({i, 3e-5});
  SearchWarnings::Remedies remedies;
  remedies.searched_no_further =
      "The fit went on from where its quasi-Newton searches stalled with trust-region searches and fresh searches, "
      "until one of each after the other gained no more than 0.01, and begun again from its best point as a fit "
      "started there begins, it gained no more than that";
  const std::string text = SearchWarnings::NotMinimum(verdict, YearClass, remedies);
  EXPECT_LE(text.size(), SearchWarnings::kMaxCurvatureText) << text;
  EXPECT_NE(std::string::npos,
            text.find("it is flat along process[recruitment].ycs_values(1) (0.7), process[recruitment].ycs_values(2) "
                      "(-0.7)"))
      << text;
  EXPECT_EQ(std::string::npos, text.find("other directions")) << text;
  EXPECT_NE(std::string::npos, text.find(" more flat directions")) << text;
  EXPECT_EQ(std::string::npos, text.find("...")) << text;
}

TEST(SearchWarnings, TheNoMinimumWarningNamesFiveDirectionsOfThreeEstimatesAndCountsTheRest) {
  // Eight directions that curve down, -1 to -8, of five estimates each (direction d: the letters from d on, weights
  // 0.6 to 0.25), and five gradient components below 1: short enough that no character budget binds, so the text is
  // the five first directions, each with its three largest weights and the two others counted, the three others
  // counted, and the three steepest components.
  Verdict verdict;
  verdict.largest_curvature = 2.0;
  const double weights[] = {0.6, 0.5, 0.4, 0.3, 0.25};
  for (std::size_t d = 0; d < 8; ++d) {
    Direction direction{-1.0 - static_cast<double>(d), {}, false};
    for (std::size_t w = 0; w < 5; ++w) direction.weights.push_back({d + w, weights[w]});
    verdict.not_positive.push_back(direction);
  }
  for (std::size_t i = 0; i < 5; ++i) verdict.steepest.push_back({i, 0.9 - 0.1 * static_cast<double>(i)});
  EXPECT_EQ(std::string(kOpening) +
                "its curvature is -1 along a (0.6), b (0.5), c (0.4), and 2 more; -2 along b (0.6), c (0.5), d (0.4), "
                "and 2 more; -3 along c (0.6), d (0.5), e (0.4), and 2 more; -4 along d (0.6), e (0.5), f (0.4), and 2 "
                "more; -5 along e (0.6), f (0.5), g (0.4), and 2 more; and 3 more directions that curve downwards. On "
                "that scale the gradient is largest along a (0.9), b (0.8), c (0.7). Start the search elsewhere, allow "
                "it more evaluations or give it a tighter tolerance",
            SearchWarnings::NotMinimum(verdict, Letter, AllRemedies()));
}

TEST(SearchWarnings, TheNoMinimumWarningStaysWithinAThousandCharactersByCountingWhatItLeavesOut) {
  // Estimates named by 60 characters each: five directions of three of them would take some 1,100 characters, so
  // the budget of 1,000 binds. The warning then names what fits and counts the rest, whole: it is not cut short, and
  // its advice stands at its end.
  const SearchWarnings::Labels long_label = [](std::size_t i) { return std::string(58, 'x') + Letter(i) + "."; };
  Verdict verdict;
  verdict.largest_curvature = 2.0;
  for (std::size_t d = 0; d < 6; ++d) {
    Direction direction{-1.0 - static_cast<double>(d), {}, false};
    for (std::size_t w = 0; w < 4; ++w) direction.weights.push_back({d + w, 0.5});
    verdict.not_positive.push_back(direction);
  }
  verdict.steepest.push_back({0, 0.5});
  const std::string text = SearchWarnings::NotMinimum(verdict, long_label, AllRemedies());
  EXPECT_LE(text.size(), 1000u) << text;
  EXPECT_GT(text.size(), 600u) << text;
  EXPECT_EQ(std::string::npos, text.find("...")) << text;
  const std::string advice = ". Start the search elsewhere, allow it more evaluations or give it a tighter tolerance";
  EXPECT_EQ(text.size() - advice.size(), text.rfind(advice)) << text;
  EXPECT_NE(std::string::npos, text.find(" more directions that curve downwards")) << text;
}

TEST(SearchWarnings, TheNoMinimumWarningSpendsItsThousandCharactersToTheLastOne) {
  // Directions of one estimate each, of weight 1: those that curve down, -1, -2, ..., along estimates 0, 1, ..., then
  // the flat ones along the next estimates, with 2 the largest curvature. Estimate i is named by a label of its own
  // length, of letter i, chosen so that a direction, with the count of what follows it, ends the warning at its
  // 1,000th character or one beyond.
  const std::string advice = ". Start the search elsewhere, allow it more evaluations or give it a tighter tolerance";
  const std::string flat_advice =
      advice +
      "; an estimate that neither the data nor its prior determine has no curvature: fix it or give it a prior";
  const std::string flat_note =
      " (a curvature whose size is at most 1e-08 times the largest, 2, holds nothing but rounding: flat)";
  const std::string flat_lead = ", and it is flat along ";
  const std::string first = std::string(kOpening) + "its curvature is -1 along a (1)";
  const std::string one_more = "; and 1 more directions that curve downwards";
  const std::string two_more = "; and 2 more directions that curve downwards";
  const std::string second_around = "; -2 along  (1)";
  auto name = [](std::size_t i, std::size_t length) { return std::string(length, static_cast<char>('a' + i)); };
  // The length of b with which the second direction and the count of a third end the warning at 1,000.
  const std::size_t b_fills = 1000 - first.size() - second_around.size() - one_more.size() - advice.size();
  // The length of b with which the second direction ends the warning at 1,000 before a flat direction's part, and
  // of b with which a flat direction along it ends the warning at 1,000 after the first.
  const std::size_t b_fills_before_flat =
      1000 - first.size() - second_around.size() - flat_lead.size() - flat_note.size() - flat_advice.size();
  const std::size_t flat_b_fills =
      1000 - first.size() - flat_lead.size() - std::string(" (1)").size() - flat_note.size() - flat_advice.size();
  const std::string whole = first + "; -2 along " + name(1, b_fills) + " (1)" + one_more + advice;
  const std::string flat_whole = first + flat_lead + name(1, flat_b_fills) + " (1)" + flat_note + flat_advice;
  ASSERT_EQ(1000u, whole.size());
  ASSERT_EQ(1000u, flat_whole.size());
  struct Case {
    const char* name;
    std::size_t down;
    std::size_t flat;
    std::vector<std::size_t> lengths;
    std::vector<MinimumCheck::Slope> steepest;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"the second direction fills the warning with the count of the third", 3, 0, {1, b_fills, 600}, {}, whole},
      {"one character more, and the second is counted with the third",
       3,
       0,
       {1, b_fills + 1, 600},
       {},
       first + two_more + advice},
      {"a flat direction fills the warning, in the room kept for counting it", 1, 1, {1, flat_b_fills}, {}, flat_whole},
      {"a second direction that would take the room kept for counting the flat one is counted",
       2,
       1,
       {1, b_fills_before_flat, 600},
       {},
       first + one_more + flat_lead + "1 other directions" + flat_note + flat_advice},
      // The gradient's part names its estimates within 250 characters: two of 100 and what joins them, and a count.
      {"the gradient's estimates within their own budget",
       1,
       0,
       {1, 100, 100, 100},
       {{1, 0.9}, {2, 0.8}, {3, 0.7}},
       first + ". On that scale the gradient is largest along " + name(1, 100) + " (0.9), " + name(2, 100) +
           " (0.8), and 1 more" + advice},
      // A first direction is named whatever its length; only then is the text cut, and it says so.
      {"a first label longer than the warning",
       1,
       0,
       {2000},
       {},
       (std::string(kOpening) + "its curvature is -1 along " + name(0, 2000)).substr(0, 997) + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Verdict verdict;
    verdict.largest_curvature = 2.0;
    for (std::size_t d = 0; d < c.down + c.flat; ++d)
      verdict.not_positive.push_back({d < c.down ? -1.0 - static_cast<double>(d) : 0.0, {{d, 1.0}}, d >= c.down});
    verdict.steepest = c.steepest;
    const std::vector<std::size_t> lengths = c.lengths;
    const SearchWarnings::Labels label = [&name, lengths](std::size_t i) { return name(i, lengths[i]); };
    EXPECT_EQ(c.text, SearchWarnings::NotMinimum(verdict, label, AllRemedies()));
  }
}

TEST(SearchWarnings, ACurvatureThatIsNotFiniteInManyRowsCountsTheRowsItCannotName) {
  // Forty rows named by 40 characters each: their names alone would take some 1,700 characters. The warning names
  // what fits and counts the rest, whole, so that its advice stands at its end.
  const SearchWarnings::Labels long_label = [](std::size_t i) { return std::string(39, 'x') + Letter(i % 26); };
  Verdict verdict;
  for (std::size_t i = 0; i < 40; ++i) verdict.not_finite.push_back(i);
  const std::string text = SearchWarnings::CurvatureNotFinite(verdict, long_label);
  const std::string closing =
      " more estimates hold values that are not finite, so nothing shows that the point is a minimum. Start the "
      "search elsewhere, or keep those estimates by their bounds from values where the model has no second "
      "derivative";
  EXPECT_LE(text.size(), 1000u) << text;
  EXPECT_GT(text.size(), 900u) << text;
  EXPECT_EQ(text.size() - closing.size(), text.rfind(closing)) << text;
}

TEST(SearchWarnings, ACurvatureThatIsNotFiniteNamesItsRows) {
  Verdict verdict;
  verdict.not_finite = {0, 1};
  EXPECT_EQ(
      "The search ended as converged at a point where the curvature of the objective cannot be computed: the rows of "
      "its Hessian for a, b hold values that are not finite, so nothing shows that the point is a minimum. Start the "
      "search elsewhere, or keep those estimates by their bounds from values where the model has no second "
      "derivative",
      SearchWarnings::CurvatureNotFinite(verdict, Letter));
}

TEST(SearchWarnings, ABoundHoldsOnlyAnEstimateThatStandsNearIt) {
  // The sine map's slope is a tenth of its largest at 0.9362 on the search's scale: at 0.998 the upper bound may
  // have stopped the search, at -0.29 the lower one has not.
  const MinimumCheck::HeldByBound held{0, 1, 2.3, 0.0123, 0.011};
  EXPECT_EQ(
      "The search ended with estimate q held by its upper bound: its value is 1.99999 and the bound 2 (0.998 on the "
      "search's scale, where the bounds are -1 and 1), and the objective still falls beyond the bound, where the "
      "curvature puts its minimum at 2.3, with the objective 0.0123 lower than here. The convergence test cannot tell "
      "a minimum there from a stall: widen the bound. Start the search elsewhere, allow it more evaluations or give "
      "it a tighter tolerance",
      SearchWarnings::NotHeldByBound({"q", nullptr, 1.99999, 2.0, 1, 0.998}, held, AllRemedies()));
  const MinimumCheck::HeldByBound short_of{0, -1, -1.5, 12.5, 8.25};
  EXPECT_EQ(
      "The search ended with estimate ycs away from its bounds, but the Newton step from there leaves them: its value "
      "is 2.86992 and its lower bound 0.1 (-0.29 on the search's scale, where the bounds are -1 and 1), and the "
      "curvature puts its minimum past that bound, at -1.5, with the objective 12.5 lower than here (8.25 lower at the "
      "bound). The search stopped short of a minimum. Start the search elsewhere",
      SearchWarnings::NotHeldByBound({"ycs", nullptr, 2.86992, 0.1, -1, -0.29}, short_of, {}));
  // Within the margin of 0.01 up to the bound, the bound holds the fit wherever the search stands; it stands at the
  // bound only where its value is there (from 0.999 on the search's scale).
  const MinimumCheck::HeldByBound within{0, 1, 2.3, 0.0123, 0.004};
  const std::string held_text =
      "The search ended as converged with estimate q held by its upper bound: its value is 1.99999 and the bound 2 ("
      "0.998 on the search's scale, where the bounds are -1 and 1), and the curvature puts its minimum beyond the "
      "bound, at 2.3, but the objective falls by only 0.004 up to the bound, within the 0.01 a fit may leave: the fit "
      "stands short of the bound by no more than that. Widen it if it is not a limit you can defend";
  EXPECT_EQ(held_text, SearchWarnings::HeldByBound({"q", nullptr, 1.99999, 2.0, 1, 0.998}, within));
  const std::string at_text =
      "The search ended as converged with estimate q held by its upper bound: its value is 1.9999999 and the bound 2 "
      "(0.9995 on the search's scale, where the bounds are -1 and 1), and the curvature puts its minimum beyond the "
      "bound, at 2.3, but the objective falls by only 0.004 up to the bound, within the 0.01 a fit may leave: the fit "
      "stands at the bound. Widen it if it is not a limit you can defend";
  EXPECT_EQ(at_text, SearchWarnings::HeldByBound({"q", nullptr, 1.9999999, 2.0, 1, 0.9995}, within));
}

TEST(SearchWarnings, OnlyRemediesThatCanChangeTheResultAreGiven) {
  SearchWarnings::Remedies evaluations_and_iterations;
  evaluations_and_iterations.more_evaluations = true;
  evaluations_and_iterations.more_iterations = true;
  SearchWarnings::Remedies tighter;
  tighter.tighter_tolerance = true;
  tighter.searched_no_further = "The fit made the most searches it makes, 5";
  struct Case {
    SearchWarnings::Remedies remedies;
    std::string text;
  };
  const Case cases[] = {
      {{}, "Start the search elsewhere"},
      {AllRemedies(), "Start the search elsewhere, allow it more evaluations or give it a tighter tolerance"},
      {evaluations_and_iterations, "Start the search elsewhere or allow it more evaluations and iterations"},
      {tighter,
       "The fit made the most searches it makes, 5. Start the search elsewhere or give it a tighter tolerance"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, SearchWarnings::WhatToDo(c.remedies));
}

TEST(SearchWarnings, AnEstimateAtABoundIsHeldByItFoldedFromItOrAtIt) {
  EXPECT_EQ(
      "The search ended as converged with estimate q at its lower bound, which holds it: its value is 0.1000001 and "
      "the bound 0.1 (-0.9995 on the search's scale, where the bounds are -1 and 1), and the objective still falls "
      "beyond the bound, with the slope 3 there; up to the bound it falls by only 3e-07, within the 0.01 a fit may "
      "leave: the fit stands at the bound. Widen it if it is not a limit you can defend",
      SearchWarnings::HeldAtItsBound({"q", nullptr, 0.1000001, 0.1, -1, -0.9995}, {0, -1, 3.0, 3e-7}));
  EXPECT_EQ(
      "The search ended with estimate q beyond its lower bound 0 on the search's scale (-1.287, where the bounds are "
      "-1 and 1): the search went past the bound and the map folded it back to the value 0.05. The convergence test "
      "cannot tell a minimum there from a stall: widen the bound or start the search elsewhere",
      SearchWarnings::FoldedBack({"q", nullptr, 0.05, 0.0, -1, -1.287}));
  // The value and the bound in as many digits as tell them apart.
  EXPECT_EQ(
      "The search ended with estimate m at or beyond its lower bound: its value is 0.0500000003 and the bound 0.05 "
      "(-0.99997 on the search's scale, where the bounds are -1 and 1). The convergence test cannot tell a minimum "
      "there from a stall: widen the bound or start the search elsewhere",
      SearchWarnings::AtBound({"m", nullptr, 0.0500000003, 0.05, -1, -0.99997}));
}

TEST(SearchWarnings, ABoundThatHoldsTheFitAlongADirectionTheObjectiveHardlyFixesAdvisesNoWiderBound) {
  Drift drift{0, 0.15, 1.2e-4, {3, 1, 2}, 10};
  const std::string drifted = SearchWarnings::Drifted({"q", nullptr, 0.1000001, 0.1, -1, -0.9995}, drift, Letter);
  EXPECT_EQ(
      "But moving it back from the bound to 0.15, with d, b, c, and 10 more estimates following it as the curvature "
      "has them, changes the objective by 0.00012, within the 0.01 a fit may leave: the fit drifted to the bound "
      "along a direction the objective hardly fixes, and a wider bound would only let it drift further. Fix one of "
      "those estimates or give them priors that hold them",
      drifted);
  const std::string held =
      SearchWarnings::HeldAtItsBound({"q", nullptr, 0.1000001, 0.1, -1, -0.9995}, {0, -1, 3.0, 3e-7}, drifted);
  EXPECT_EQ(std::string::npos, held.find("Widen")) << held;
  EXPECT_EQ(held.size() - drifted.size(), held.rfind(drifted)) << held;
}

TEST(SearchWarnings, EstimatesThatMoveTheObjectiveLittleAcrossTheirBoundsAreNamedInThoseWords) {
  const SearchWarnings::Candidate c{"selectivity[unused].c", nullptr, 1.0, 2.0, 1, 0.0};
  const SearchWarnings::Candidate a50{"a50", nullptr, 7.24701, 7.227, -1, 0.0};
  EXPECT_EQ(
      "The search ended as converged at a minimum where estimate selectivity[unused].c moves the objective by at most "
      "0.01 across its bounds: the curvature there predicts that moving it alone from its value 1 to its upper bound "
      "2 changes the objective by 0.005. The data and its prior fix it no closer than its bounds do, and its fitted "
      "value says little more than they",
      SearchWarnings::Loose({c}, {0.005}));
  EXPECT_EQ(
      "The search ended as converged at a minimum where estimates selectivity[unused].c, a50 each move the objective "
      "by at most 0.01 across their bounds: the curvature there predicts that moving one alone to the farther of its "
      "bounds changes the objective by no more than that (moving selectivity[unused].c from its value 1 to its upper "
      "bound 2 changes the objective by 0.005; a50 from its value 7.24701 to its lower bound 7.227 changes the "
      "objective by 0.00313). The data and their priors fix them no closer than their bounds do, and their fitted "
      "values say little more than they",
      SearchWarnings::Loose({c, a50}, {0.005, 0.00313}));
}

TEST(SearchWarnings, ASearchThatFailedSaysWhyAndWhatTheCurvatureShows) {
  const std::string opening = "The search stopped because ";
  const std::string best = ": the reports that follow show the best point it accepted, with the objective 978.991";
  const std::string smooth =
      ", not a fit. Start the search elsewhere, allow it more evaluations or give it a tighter tolerance, or look for "
      "a part of the model that is not smooth there (a catch at its cap, a value at a cut-off)";
  Verdict falls;
  falls.predicted_decrease = 2.5;
  Verdict down;
  down.not_positive = {{-1.0, {{0, 1.0}}, false}};
  struct Case {
    FMM::Stop stop;
    Verdict verdict;
    std::string text;
  };
  const Case cases[] = {
      {FMM::Stop::kStepTooSmall, Verdict{},
       opening + "its line search found no lower point along its direction, however short the step" + best + smooth},
      {FMM::Stop::kLineSearchLoops, falls,
       opening + "its line search tried 200 points along one direction without finding a lower one" + best +
           ", where the curvature predicts that the objective falls by a further 2.5" + smooth},
      {FMM::Stop::kMaxSteps, down,
       opening + "it took five steps in a row of the longest length it allows" + best +
           ", where the objective does not curve upwards in every direction, not a fit. The objective keeps falling "
           "along the longest steps: give the estimates that run away bounds or priors that hold them, or start the "
           "search elsewhere"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, SearchWarnings::SearchFailed(c.stop, 978.991, c.verdict, AllRemedies()));
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
