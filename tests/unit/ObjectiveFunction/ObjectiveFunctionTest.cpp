// The objective function: its components in order with their labels, the category totals, a second calculation
// after the components changed, a copy, and the derivatives of the total on a tape.
#include "ObjectiveFunction/ObjectiveFunction.h"

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdditionalPriors/AdditionalPrior.h"
#include "AdditionalPriors/Manager.h"
#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "ModelFixture.h"
#include "Observations/Manager.h"
#include "Observations/Observation.h"
#include "Penalties/Manager.h"
#include "Penalties/Penalty.h"

namespace korvel {
namespace {

// An observation whose scores by year the test sets.
class ScoredObservation : public Observation {
 public:
  // The label is the one the objective prefixes with "obs->", as in "obs->single" below.
  explicit ScoredObservation(const std::string& label) { label_ = label; }
  // Replaces every year's score at once; std::map keeps years ascending, so scores set as 2003
  // then 2001 are listed 2001 then 2003, and a lone year is listed under the bare label.
  void SetScores(const std::map<unsigned, adouble>& scores) { scores_ = scores; }

  // Empty, so the scores stay exactly as SetScores left them between calculations.
  void CalculateScore() override {}
  bool HasYear(unsigned) const override { return false; }
  void PreExecute() override {}
  void Execute() override {}

 protected:
  // Validation, build and reset are empty, so registering the object in a manager changes nothing
  // it holds.
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
};

// A scored penalty of a value the test sets.
class FixedPenalty : public Penalty {
 public:
  // The value is kept as an adouble, so a NaN or infinity passes through unchanged to GetScore.
  FixedPenalty(const std::string& label, double value) : value_(value) { label_ = label; }
  adouble GetScore() override { return value_; }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}

 private:
  adouble value_;
};

// An estimate whose prior scores a value the test sets.
class FixedPrior : public Estimate {
 public:
  // parameter_ equals the label, the same name the test later passes to DisableEstimate.
  explicit FixedPrior(const std::string& label) {
    label_ = label;
    parameter_ = label;
  }
  adouble GetScore() override { return value_; }
  // Public, so a test can assign a taped expression such as 3x after construction.
  adouble value_ = 0.0;

 protected:
  void DoValidate() override {}
};

// A penalty that only flags, as the process penalties do.
class FlaggingPenalty : public FixedPenalty {
 public:
  // With has_score_ false, the 1000 never shows up in the expected components; only the flagged
  // values 1, 2 and 4 do, so the penalties total 3 + 7 = 10.
  explicit FlaggingPenalty(const std::string& label) : FixedPenalty(label, 1000.0) { has_score_ = false; }
};

// An additional prior that scores a value the test sets, by every method.
class FixedAdditionalPrior : public AdditionalPrior {
 public:
  FixedAdditionalPrior(const std::string& label, double value) : value_(value) {
    label_ = label;
    // The cast lets the derived member pointer fit the base's type; since all three methods return
    // value_, the score is value_ whichever of them is named.
    score_function_ = static_cast<adouble (AdditionalPrior::*)()>(&FixedAdditionalPrior::GetMeanScore);
  }

 protected:
  void DoValidate() override {}
  adouble GetRatioScore() override { return value_; }
  adouble GetDifferenceScore() override { return value_; }
  adouble GetMeanScore() override { return value_; }

 private:
  double value_;
};

// Gives the object a block at the line of the file.
void PlaceAt(base::Object& object, const std::string& file, unsigned line) {
  object.parameters().set_defining_file_name(file);
  object.parameters().set_defining_line_number(line);
}

class ObjectiveFunctionTest : public testing::ModelFixture {
 protected:
  using Components = std::vector<std::pair<std::string, double>>;

  // Registered with the manager so CalculateScore finds it; the pointer is returned so the test
  // can change its scores afterwards.
  static std::shared_ptr<ScoredObservation> AddObservation(const std::string& label) {
    auto observation = std::make_shared<ScoredObservation>(label);
    observations::Manager::Instance().AddObject(observation);
    return observation;
  }
  static std::shared_ptr<FixedPrior> AddPrior(const std::string& label, double value) {
    auto estimate = std::make_shared<FixedPrior>(label);
    estimate->value_ = value;
    estimates::Manager::Instance().AddObject(estimate);
    return estimate;
  }
  // Pairs each label with its plain value in list order, so comparing these vectors also checks
  // the order.
  static Components ComponentsOf(const ObjectiveFunction& objective) {
    Components result;
    for (const objective::Score& score : objective.score_list())
      result.emplace_back(score.label_, score.score_.value());
    return result;
  }
};

// SetUp's Clear leaves every manager empty, so nothing is scored.
TEST_F(ObjectiveFunctionTest, NothingToScoreGivesZeroEverywhere) {
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  EXPECT_EQ(0.0, objective.score().value());
  EXPECT_EQ(0.0, objective.likelihoods().value());
  EXPECT_EQ(0.0, objective.penalties().value());
  EXPECT_EQ(0.0, objective.priors().value());
  EXPECT_EQ(0.0, objective.additional_priors().value());
  EXPECT_TRUE(objective.score_list().empty());
}

TEST_F(ObjectiveFunctionTest, EveryComponentInOrderWithItsLabelAndCategory) {
  AddObservation("single")->SetScores({{2000, 1.5}});
  // Scored in the order 2003, 2001: listed by year.
  std::shared_ptr<ScoredObservation> multi = AddObservation("multi");
  multi->SetScores({{2003, 2.0}, {2001, 0.25}});
  // An observation with no scores contributes no entry at all.
  AddObservation("silent");

  penalties::Manager& penalties = penalties::Manager::Instance();
  penalties.AddObject(std::make_shared<FixedPenalty>("smooth", 3.0));
  penalties.AddObject(std::make_shared<FlaggingPenalty>("cap"));
  // A process penalty triggered in three years of one run.
  penalties.FlagPenalty("cap(fishing)", 1.0);
  penalties.FlagPenalty("cap(fishing)", 2.0);
  penalties.FlagPenalty("cap(fishing)", 4.0);

  AddPrior("e1", 0.5);
  AddPrior("e2", -0.125);
  // The estimate a profile steps still has its prior.
  estimates::Manager::Instance().DisableEstimate("e2");

  // Built through the real loader and only validated; its component is expected to be 0 below.
  Load({"@additional_prior ratio_prior", "type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1", "method mean"});
  additionalpriors::Manager::Instance().Validate();

  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  const Components expected = {{"obs->single", 1.5},           {"obs->multi-2001", 0.25},
                               {"obs->multi-2003", 2.0},       {"penalty->smooth", 3.0},
                               {"penalty->cap(fishing)", 1.0}, {"penalty->cap(fishing)", 2.0},
                               {"penalty->cap(fishing)", 4.0}, {"prior->e1", 0.5},
                               {"prior->e2", -0.125},          {"additional_prior->ratio_prior", 0.0}};
  // The list runs observations, penalties, priors, additional priors, each group in the order
  // added.
  EXPECT_EQ(expected, ComponentsOf(objective));
  // 1.5 + 0.25 + 2; 3 + 1 + 2 + 4; 0.5 - 0.125; 0: in all 14.125.
  EXPECT_EQ(3.75, objective.likelihoods().value());
  EXPECT_EQ(10.0, objective.penalties().value());
  EXPECT_EQ(0.375, objective.priors().value());
  EXPECT_EQ(0.0, objective.additional_priors().value());
  EXPECT_EQ(14.125, objective.score().value());
  EXPECT_EQ("", objective.NonFiniteComponents());

  // Calculated again before a reset: the same list and totals.
  objective.CalculateScore();
  // A second calculation replaces the list; it does not append to it, so there are no duplicate
  // entries.
  EXPECT_EQ(expected, ComponentsOf(objective));
  EXPECT_EQ(14.125, objective.score().value());

  // A copy keeps what it copied while the original moves on.
  ObjectiveFunction copy(objective);
  // Reset drops the three flags; multi now has one year, so its entry loses the year suffix: 1.5 +
  // 8 + 3 + 0.5 - 0.125 = 12.875.
  penalties.Reset();
  multi->SetScores({{2002, 8.0}});
  objective.CalculateScore();
  const Components after_reset = {{"obs->single", 1.5}, {"obs->multi", 8.0},   {"penalty->smooth", 3.0},
                                  {"prior->e1", 0.5},   {"prior->e2", -0.125}, {"additional_prior->ratio_prior", 0.0}};
  EXPECT_EQ(after_reset, ComponentsOf(objective));
  EXPECT_EQ(12.875, objective.score().value());
  EXPECT_EQ(3.0, objective.penalties().value());
  // The copy still holds the list and totals taken before the reset.
  EXPECT_EQ(expected, ComponentsOf(copy));
  EXPECT_EQ(14.125, copy.score().value());
  EXPECT_EQ(10.0, copy.penalties().value());
}

TEST_F(ObjectiveFunctionTest, NamesEveryComponentThatIsNotFiniteWithItsBlock) {
  const double inf = std::numeric_limits<double>::infinity();
  std::shared_ptr<ScoredObservation> index = AddObservation("index");
  index->SetScores({{2000, inf}, {2001, 1.0}});
  PlaceAt(*index, "a.txt", 10);
  penalties::Manager& penalties = penalties::Manager::Instance();
  auto smooth = std::make_shared<FixedPenalty>("smooth", std::nan(""));
  PlaceAt(*smooth, "a.txt", 20);
  penalties.AddObject(smooth);
  // Only the flagging penalty's label begins the flag's, "cap(fishing)"; "ca" is no match.
  auto ca = std::make_shared<FlaggingPenalty>("ca");
  PlaceAt(*ca, "a.txt", 29);
  penalties.AddObject(ca);
  auto cap = std::make_shared<FlaggingPenalty>("cap");
  PlaceAt(*cap, "b.txt", 30);
  penalties.AddObject(cap);
  penalties.FlagPenalty("cap(fishing)", 2.0);
  penalties.FlagPenalty("cap(fishing)", -inf);
  PlaceAt(*AddPrior("q", inf), "a.txt", 40);
  // A finite prior is left out of the message.
  PlaceAt(*AddPrior("r0", 0.5), "a.txt", 45);
  auto ratio = std::make_shared<FixedAdditionalPrior>("ratio", -inf);
  PlaceAt(*ratio, "a.txt", 50);
  additionalpriors::Manager::Instance().AddObject(ratio);

  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  // One line per non-finite component, in list order, joined by newlines with none after the last.
  EXPECT_EQ(
      "At line 10 in file a.txt: obs->index-2000 is inf\n"
      "At line 20 in file a.txt: penalty->smooth is nan\n"
      "At line 30 in file b.txt: penalty->cap(fishing) is -inf\n"
      "At line 40 in file a.txt: prior->q is inf\n"
      "At line 50 in file a.txt: additional_prior->ratio is -inf",
      objective.NonFiniteComponents());
}

TEST_F(ObjectiveFunctionTest, LabelsFollowTheYearsScoredFromOneCalculationToTheNext) {
  std::shared_ptr<ScoredObservation> index = AddObservation("index");
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  // Each step changes one label in place: another year of the same width, the year dropped, a year added, a
  // shorter year.
  const std::vector<std::pair<std::map<unsigned, adouble>, std::vector<std::string>>> steps = {
      {{{2001, 1.0}, {2002, 1.0}}, {"obs->index-2001", "obs->index-2002"}},
      {{{2001, 1.0}, {2009, 1.0}}, {"obs->index-2001", "obs->index-2009"}},
      {{{2009, 1.0}}, {"obs->index"}},
      {{{999, 1.0}, {2009, 1.0}}, {"obs->index-999", "obs->index-2009"}},
      {{}, {}},
  };
  for (const auto& step : steps) {
    // Each calculation relabels from the years just set; the empty map at the end clears the list.
    index->SetScores(step.first);
    objective.CalculateScore();
    std::vector<std::string> labels;
    for (const objective::Score& score : objective.score_list()) labels.push_back(score.label_);
    EXPECT_EQ(step.second, labels);
  }
}

TEST_F(ObjectiveFunctionTest, OnATapeTheTotalAndTheCategoryTotalsCarryTheirComponentsDerivatives) {
  std::shared_ptr<ScoredObservation> observation = AddObservation("index");
  std::shared_ptr<FixedPrior> prior = AddPrior("q", 0.0);
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();

  // The tag names this tape for the jacobian call below.
  const short tag = 51;
  double outputs[3] = {0.0, 0.0, 0.0};
  trace_on(tag);
  adouble x;
  // x becomes the tape's one independent variable, with value 2.
  x <<= 2.0;
  observation->SetScores({{2000, x * x}});
  prior->value_ = 3.0 * x;
  objective.CalculateScore();
  adouble total = objective.score();
  adouble likelihoods = objective.likelihoods();
  adouble priors = objective.priors();
  // Marked as dependents in this order, so total, likelihoods and priors are rows 0, 1 and 2 of
  // the Jacobian.
  total >>= outputs[0];
  likelihoods >>= outputs[1];
  priors >>= outputs[2];
  trace_off();

  // x^2 + 3x at 2 is 10, with the derivative 2x + 3 = 7; the category totals 4 and 6, with the derivatives 4 and 3.
  EXPECT_DOUBLE_EQ(10.0, outputs[0]);
  EXPECT_DOUBLE_EQ(4.0, outputs[1]);
  EXPECT_DOUBLE_EQ(6.0, outputs[2]);
  double point = 2.0;
  double rows[3] = {0.0, 0.0, 0.0};
  double* jacobian_rows[3] = {&rows[0], &rows[1], &rows[2]};
  // Three dependents, one independent, evaluated at x = 2; each row holds one derivative. A
  // negative return means the tape could not be evaluated, so the rows would not be read.
  ASSERT_GE(jacobian(tag, 3, 1, &point, jacobian_rows), 0);
  EXPECT_DOUBLE_EQ(7.0, rows[0]);
  EXPECT_DOUBLE_EQ(4.0, rows[1]);
  EXPECT_DOUBLE_EQ(3.0, rows[2]);
}

}  // namespace
}  // namespace korvel
