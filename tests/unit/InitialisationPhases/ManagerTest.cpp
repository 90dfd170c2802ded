// The initialisation-phase manager: the phases run in the model's order for their years before the first model
// year, with the running and last finished phase indexes; the look-up of phases by label; the factory keywords.
#include "InitialisationPhases/Manager.h"

#include <gtest/gtest.h>

#include "AnnualCycleFixture.h"
#include "Factory.h"
#include "InitialisationPhases/Children/Derived.h"
#include "InitialisationPhases/Children/Iterative.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;

// Runs small models through the annual-cycle fixture and compares the logged process runs with
// what the initialisation phases should produce. The phases listed in the model run in list order
// before the first model year, each for its own number of years. Afterwards the manager reports
// how far it got, the last phase that ran and the index of each listed label. The last test drives
// the top-level factory with initialisation-phase keywords and checks both the class made and that
// each phase made is added to the manager's objects.
class InitialisationPhaseManagerTest : public testing::AnnualCycleFixture {};

// Each log entry names the phase index, the last finished index, the time step and the process.
// "first" with years 2 gives two cycles as phase 0, and "spare", though defined, never runs
// because only listed phases take part.
TEST_F(InitialisationPhaseManagerTest, PhasesRunInTheModelsOrderForTheirYears) {
  AddGrowAndCatch();
  // Defined in another order than listed; "spare" is defined but not listed.
  Build(Join(ModelLines("one two", "first skip second"),
             {"@time_step one", "processes grow", "@time_step two", "processes catch",  //
              "@initialisation_phase second", "years 1",                                //
              "@initialisation_phase skip", "type derived",                             //
              "@initialisation_phase first", "years 2",                                 //
              "@initialisation_phase spare", "years 4"}));
  Model::Instance()->Iterate();

  // The derived phase runs nothing but holds index 1, so "second" is phase 2 and finds 1 as the last finished.
  const Lines expected = {"phase 0 (last 0) step 0: grow",
                          "phase 0 (last 0) step 1: catch",
                          "phase 0 (last 0) step 0: grow",
                          "phase 0 (last 0) step 1: catch",
                          "phase 2 (last 1) step 0: grow",
                          "phase 2 (last 1) step 1: catch",
                          "2000 step 0: grow",
                          "2000 step 1: catch",
                          "2001 step 0: grow",
                          "2001 step 1: catch",
                          "2002 step 0: grow",
                          "2002 step 1: catch"};
  EXPECT_EQ(expected, log_);

  initialisationphases::Manager& phases = initialisationphases::Manager::Instance();
  // After the run the current index is 3, one past the last of the three listed phases, while the
  // last executed index is 2, the phase "second".
  EXPECT_EQ(3u, phases.current_phase_index());
  EXPECT_EQ(2u, phases.last_executed_phase_index());
  // Indexes follow the model's list, not the order the blocks were defined in: "first" was defined
  // third but is 0.
  EXPECT_EQ(0u, phases.GetPhaseIndex("first"));
  EXPECT_EQ(1u, phases.GetPhaseIndex("skip"));
  EXPECT_EQ(2u, phases.GetPhaseIndex("second"));
  // Label matching is exact, so "Spare" is not found; a phase defined but not listed is known to
  // the manager yet has no index, and asking for it ends the run.
  EXPECT_TRUE(phases.IsPhaseDefined("spare"));
  EXPECT_FALSE(phases.IsPhaseDefined("Spare"));
  EXPECT_EQ("The initialisation phase spare has not been defined in the active list of initialisation phases",
            FatalMessage([&] { phases.GetPhaseIndex("spare"); }));
}

// A listed phase of 0 years and an empty phase list must each leave the log holding the model
// years alone.
TEST_F(InitialisationPhaseManagerTest, ZeroYearsOrNoPhasesRunNothingBeforeTheFirstYear) {
  AddGrowAndCatch();
  const Lines steps = {"@time_step one", "processes grow catch", "@initialisation_phase none", "years 0"};
  const Lines model_years = {"2000 step 0: grow",  "2000 step 0: catch", "2001 step 0: grow",
                             "2001 step 0: catch", "2002 step 0: grow",  "2002 step 0: catch"};

  Build(Join(ModelLines("one", "none"), steps));
  Model::Instance()->Iterate();
  EXPECT_EQ(model_years, log_);

  Clear();
  log_.clear();
  AddGrowAndCatch();
  Build(Join(ModelLines("one", ""), steps));
  Model::Instance()->Iterate();
  EXPECT_EQ(model_years, log_);
  // With no phases the current index stays at 0, where the first test ends at 3.
  EXPECT_EQ(0u, initialisationphases::Manager::Instance().current_phase_index());
}

// A step listed twice in the year runs its list for the phase at each of its places, once each time.
TEST_F(InitialisationPhaseManagerTest, StepListedTwiceRunsItsPhaseListAtEachPlace) {
  // The year "one two one" has step indexes 0, 1 and 2, so phase "p" for 1 year must run the step
  // "one" at both of its places.
  AddGrowAndCatch();
  Build(Join(ModelLines("one two one", "p"), {"@time_step one", "processes grow", "@time_step two", "processes catch",
                                              "@initialisation_phase p", "years 1"}));
  Model::Instance()->Iterate();
  // The first three entries are the phase; entry 3 is already a model-year entry, which shows
  // there is no fourth phase entry.
  const Lines initialisation(log_.begin(), log_.begin() + 3);
  EXPECT_EQ((Lines{"phase 0 (last 0) step 0: grow", "phase 0 (last 0) step 1: catch", "phase 0 (last 0) step 2: grow"}),
            initialisation);
  EXPECT_EQ("2000 step 0: grow", log_[3]);
}

// An object type of either number and any letter case names a phase, and an empty sub-type makes
// an iterative phase; an unknown sub-type or object type makes nothing and adds nothing to the
// manager.
TEST_F(InitialisationPhaseManagerTest, FactoryMakesThePhaseTheTypeNames) {
  enum Kind { kNone, kIterative, kDerived };
  struct Case {
    std::string object_type;
    std::string sub_type;
    Kind kind;
  };
  const std::vector<Case> cases = {{"initialisation_phase", "", kIterative},
                                   {"initialisation_phases", "iterative", kIterative},
                                   {"Initialisation_Phase", "ITERATIVE", kIterative},
                                   {"initialisation_phase", "derived", kDerived},
                                   {"INITIALISATION_PHASES", "Derived", kDerived},
                                   {"initialisation_phase", "other", kNone},
                                   {"initialisation", "derived", kNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object_type + " / " + c.sub_type);
    std::size_t before = initialisationphases::Manager::Instance().objects().size();
    std::string object_type = c.object_type;
    std::string sub_type = c.sub_type;
    std::shared_ptr<base::Object> object = Factory::Create(object_type, sub_type);
    EXPECT_EQ(c.kind == kIterative, dynamic_cast<initialisationphases::Iterative*>(object.get()) != nullptr);
    EXPECT_EQ(c.kind == kDerived, dynamic_cast<initialisationphases::Derived*>(object.get()) != nullptr);
    EXPECT_EQ(before + (c.kind == kNone ? 0 : 1), initialisationphases::Manager::Instance().objects().size());
  }
}

}  // namespace
}  // namespace korvel
