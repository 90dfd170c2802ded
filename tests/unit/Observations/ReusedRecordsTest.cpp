// An observation keeps its comparison records from one model run to the next, and writes their data only where they
// changed: a kept tape, recorded at the model's first run and evaluated again at another point, gives there what a
// tape recorded at that point gives, for every observation kind. This rests on two rules of the differentiation
// library: a tape starts from the values that live numbers hold when it is recorded, and a value set apart from the
// tape (setValue) is never seen by it, so that a recorded operation reading one reads it as it stood when the
// recording began.
#include <adolc/adolc.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FishedStock.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/OnOneTape.h"
#include "Model/Model.h"
#include "ModelFixture.h"

namespace korvel {
namespace {

using minimisers::adolc::CallBack;
using minimisers::adolc::KeptTape;

class ReusedRecordsTest : public testing::ModelFixture {};

TEST_F(ReusedRecordsTest, AKeptTapeGivesWhatANewTapeGivesForEveryObservationKind) {
  struct Case {
    const char* kind;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"abundance",
       {"type abundance", "time_step one", "time_step_proportion 0.5", "likelihood lognormal", "categories male",
        "selectivities fishery", "catchability survey_q", "years 2000:2005", "obs 6 5.5 5 4.6 4.2 3.9",
        "error_value 0.2"}},
      {"biomass",
       {"type biomass", "time_step one", "time_step_proportion 0.5", "likelihood lognormal", "categories male",
        "selectivities fishery", "catchability survey_q", "years 2000:2005", "obs 5 4.6 4.4 4.1 3.9 3.5",
        "error_value 0.15"}},
      {"proportions at age",
       {"type proportions_at_age", "time_step one", "time_step_proportion 0.5", "likelihood multinomial",
        "categories male", "selectivities fishery", "min_age 1", "max_age 6", "year 2003",
        "obs 0.05 0.15 0.3 0.25 0.15 0.1", "error_value 50", "delta 0.1"}},
      {"abundance around a process",
       {"type process_abundance", "time_step one", "process fishing", "process_proportion 1", "likelihood lognormal",
        "categories male", "selectivities fishery", "catchability survey_q", "years 2000:2005",
        "obs 0.2 0.3 0.4 0.5 0.6 0.6", "error_value 0.2"}},
      {"biomass around a process",
       {"type process_biomass", "time_step one", "process fishing", "process_proportion 1", "likelihood lognormal",
        "categories male", "selectivities fishery", "catchability survey_q", "years 2000:2005",
        "obs 0.2 0.3 0.4 0.5 0.6 0.6", "error_value 0.2"}},
      {"proportions at age around a process",
       {"type process_proportions_at_age", "time_step one", "process fishing", "process_proportion 1",
        "likelihood multinomial", "categories male", "selectivities fishery", "min_age 1", "max_age 6", "year 2003",
        "obs 0.05 0.15 0.3 0.25 0.15 0.1", "error_value 50", "delta 0.1"}},
  };
  // The compositions' delta of 0.1 protects the expected proportions of ages 1 and 2, which the fishery's curve
  // keeps below it, so that a recorded operation reads a record's data: its delta.
  // log r0, q, a50 and ato95: where the model first runs, and a point near it where the catches stay uncapped, so
  // that the kept tape serves there without a new recording.
  const std::vector<double> first = {std::log(1000.0), 0.002, 3.0, 1.5};
  const std::vector<double> other = {7.0, 0.0025, 3.3, 1.7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Clear();
    std::vector<std::string> observation = {"@observation seen"};
    observation.insert(observation.end(), c.lines.begin(), c.lines.end());
    Load(testing::FishedStock(observation));
    ValidateAndBuild();
    CallBack callback;
    const testsupport::Function objective = [&callback](const std::vector<adouble>& x) { return callback(x); };
    // The chain's kind of tape, with no derivatives, keeps the recording of the model's first run, which makes the
    // records and writes their data; the search's kind, with a gradient, the one recorded after it.
    testsupport::ExpectSameAsANewTape(objective, first, other, 1, KeptTape::Derivatives::kNone);
    testsupport::ExpectSameAsANewTape(objective, first, other, 1);
  }
}

// What a recorded operation that read a value set apart from the tape would get: the value the number held when the
// recording began, whatever it was set to while the tape recorded, at every point the tape is evaluated, the
// recording's own point too. This is why no recorded operation reads the expected values and scores that abundance
// and biomass observations set apart from the tape for their reports.
TEST_F(ReusedRecordsTest, ATapedReaderOfAValueSetApartFromTheTapeReadsItFrozen) {
  constexpr short kTag = 11;
  adouble set_apart = 10.0;
  double recorded = 0.0;
  trace_on(kTag);
  {
    adouble x;
    x <<= 1.0;
    // Set to 2, but apart from the tape; read by a recorded product.
    set_apart.setValue(2.0);
    adouble product = x * set_apart;
    product >>= recorded;
  }
  trace_off();
  std::vector<double> evaluated;
  for (double x : {1.0, 3.0}) {
    double value = 0.0;
    EXPECT_GE(zos_forward(kTag, 1, 1, 0, &x, &value), 0);
    evaluated.push_back(value);
  }
  removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
  // The recording computes 1 x 2 = 2; the tape, x times 10 at every x.
  EXPECT_EQ(2.0, recorded);
  EXPECT_EQ((std::vector<double>{10.0, 30.0}), evaluated);
}

// An observation around a process gives up the numbers of the snapshot it took before the process once it has used
// them: every number alive holds a place in the differentiation library's store, which every sweep of a tape walks.
// Two observations around the mortality of a category of 400 ages, in 2000 and in 2001: while the second's snapshot
// is alive, the first's is not, so the model with both holds at its most fewer live numbers than the model with the
// second alone and the 400 of a snapshot.
TEST_F(ReusedRecordsTest, AnObservationAroundAProcessGivesUpItsSnapshotOnceUsed) {
  const auto abundance = [](const std::string& label, const std::string& year) {
    return std::vector<std::string>{
        "@observation " + label, "type process_abundance", "time_step one",   "process mortality",
        "process_proportion 1",  "likelihood lognormal",   "categories male", "selectivities flat",
        "catchability q",        "years " + year,          "obs 100",         "error_value 0.2"};
  };
  const auto proportions = [](const std::string& label, const std::string& year) {
    return std::vector<std::string>{"@observation " + label,
                                    "type process_proportions_at_age",
                                    "time_step one",
                                    "process mortality",
                                    "process_proportion 1",
                                    "likelihood multinomial",
                                    "categories male",
                                    "selectivities flat",
                                    "min_age 1",
                                    "max_age 2",
                                    "year " + year,
                                    "obs 0.5 0.5",
                                    "error_value 50"};
  };
  const auto most_alive = [](const std::vector<std::string>& observations) {
    Clear();
    Load(testing::MinimalModel()
             .Years(2000, 2001)
             .Ages(1, 400)
             .Then(Join({"@time_step one",
                         "processes recruitment mortality ageing",
                         "@recruitment recruitment",
                         "type constant",
                         "categories male",
                         "proportions 1",
                         "age 1",
                         "r0 1000",
                         "@ageing ageing",
                         "categories male",
                         "@mortality mortality",
                         "type constant_rate",
                         "categories male",
                         "m 0.2",
                         "selectivities flat",
                         "@selectivity flat",
                         "type constant",
                         "c 1",
                         "@catchability q",
                         "q 0.5"},
                        observations)));
    ValidateAndBuild();
    constexpr short kTag = 12;
    trace_on(kTag);
    Model::Instance()->FullIteration();
    trace_off();
    std::size_t stats[STAT_SIZE];
    tapestats(kTag, stats);
    removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
    return stats[NUM_MAX_LIVES];
  };
  using Observation = std::function<std::vector<std::string>(const std::string&, const std::string&)>;
  for (const Observation& kind : {Observation(abundance), Observation(proportions)}) {
    const std::size_t second_alone = most_alive(kind("second", "2001"));
    const std::size_t both = most_alive(Join(kind("first", "2000"), kind("second", "2001")));
    EXPECT_LT(both, second_alone + 400) << kind("", "").at(1);
  }
}

}  // namespace
}  // namespace korvel
