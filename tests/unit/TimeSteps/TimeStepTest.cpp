/*
 * Builds small models through the annual-cycle fixture and checks how a time step runs: where
 * subscribed executors run around the step and its mortality block, where initialisation executors
 * run within a phase, which run modes end on a number at age that is not finite, and how the
 * manager finds steps and processes. Each test adds processes, builds the model from configuration
 * lines, then drives one step, the manager or the whole model. The fixture's log_ collects the
 * entries of processes and executors in the order they happen, so each expectation checks an
 * order.
 */
#include "TimeSteps/TimeStep.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "AnnualCycleFixture.h"
#include "ModelAccess.h"
#include "Partition/Partition.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace testing {
namespace {

// An executor that writes its two halves into the test's log.
class LoggingExecutor : public base::Executor {
 public:
  // The log is not owned: it points at the fixture's log_, so an executor must not be used once
  // its fixture is gone.
  LoggingExecutor(std::vector<std::string>* log, const std::string& name) : log_(log), name_(name) {}
  void PreExecute() override { log_->push_back(name_ + " pre"); }
  void Execute() override { log_->push_back(name_ + " post"); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class TimeStepTest : public AnnualCycleFixture {
 protected:
  // The name prefixes the executor's two entries, so a test can tell which subscription wrote
  // which line.
  std::shared_ptr<LoggingExecutor> Executor(const std::string& name) {
    return std::make_shared<LoggingExecutor>(&log_, name);
  }
};

TEST_F(TimeStepTest, ExecutorsRunAroundTheStepAndItsMortalityBlock) {
  // R, M1, X, M2, A with M1 and M2 mortality processes.
  AddProcess("R");
  AddProcess("M1", nullptr, true);
  AddProcess("X");
  AddProcess("M2", nullptr, true);
  AddProcess("A");
  Build(Join(ModelLines("one", ""), {"@time_step one", "processes R M1 X M2 A"}));
  std::shared_ptr<TimeStep> step = timesteps::Manager::Instance().GetTimeStep("one");
  // Subscriptions are made per year: the "other year" executor, made for 2002, writes nothing when
  // the step runs 2001.
  step->Subscribe(Executor("step"), 2001);
  step->SubscribeToBlock(Executor("block"), 2001);
  step->SubscribeToBlock(Executor("other year"), 2002);

  step->Execute(2001);
  // The block opens just before the first mortality process (M1) and closes just after the last
  // (M2), so X, between them, runs inside it, while R and A run outside it but inside the step.
  EXPECT_EQ(log_, (std::vector<std::string>{"step pre", "0 step 0: R", "block pre", "0 step 0: M1", "0 step 0: X",
                                            "0 step 0: M2", "block post", "0 step 0: A", "step post"}));
}

TEST_F(TimeStepTest, WithoutMortalityTheBlockWrapsTheWholeStep) {
  AddProcess("R");
  AddProcess("A");
  Build(Join(ModelLines("one", ""), {"@time_step one", "processes R A"}));
  std::shared_ptr<TimeStep> step = timesteps::Manager::Instance().GetTimeStep("one");
  // The block is run with no mortality process in the step.
  step->SubscribeToBlock(Executor("block"), 2000);
  step->Execute(2000);
  EXPECT_EQ(log_, (std::vector<std::string>{"block pre", "0 step 0: R", "0 step 0: A", "block post"}));
}

TEST_F(TimeStepTest, InitialisationExecutorsRunAfterThePhasesLastMortalityProcess) {
  AddProcess("R");
  AddProcess("M", nullptr, true);
  AddProcess("A");
  // A one-year iterative phase followed by the model years 2000 to 2002.
  Build(Join(ModelLines("one", "warm"),
             {"@time_step one", "processes R M A", "@initialisation_phase warm", "type iterative", "years 1"}));
  timesteps::Manager::Instance().GetTimeStep("one")->SubscribeToInitialisationBlock(Executor("initialisation"));
  Model::Instance()->Iterate();
  // Only the Execute half runs during initialisation; the model years then run the processes alone.
  EXPECT_EQ(log_, (std::vector<std::string>{"phase 0 (last 0) step 0: R", "phase 0 (last 0) step 0: M",
                                            "initialisation post", "phase 0 (last 0) step 0: A", "2000 step 0: R",
                                            "2000 step 0: M", "2000 step 0: A", "2001 step 0: R", "2001 step 0: M",
                                            "2001 step 0: A", "2002 step 0: R", "2002 step 0: M", "2002 step 0: A"}));
  // After the last model year, 2002, the current year stands one past it.
  EXPECT_EQ(Model::Instance()->current_year(), 2003u);
}

// A process that leaves a number at age that is not finite ends the run where the values are reported, naming the
// process and where the model stands; a search's model runs go on, for the search to back away from the point.
TEST_F(TimeStepTest, ANumberThatIsNotFiniteEndsOnlyARunWhoseValuesAreReported) {
  AddProcess("R");
  auto spoil = AddProcess(
      "spoil", [] { Partition::Instance().category("male").data_[1] = std::numeric_limits<double>::infinity(); });
  Build(Join(ModelLines("one", ""), {"@time_step one", "processes R spoil"}));
  const std::string error =
      spoil->location() +
      ": in year 2001, time step one, the process left inf as the number at age 2 of the category "
      "male. A value that is not finite cannot be reported";
  struct Case {
    RunMode::Type run_mode;
    bool ends;
  };
  for (const Case& c :
       {Case{RunMode::kBasic, true}, Case{RunMode::kSimulation, true}, Case{RunMode::kProjection, true},
        Case{RunMode::kEstimation, false}, Case{RunMode::kMCMC, false}, Case{RunMode::kProfiling, false}}) {
    ModelAccess::SetRunMode(c.run_mode);
    // Each run mode starts from a reset partition, so no case depends on what the previous one
    // left.
    Partition::Instance().Reset();
    // Basic, simulation and projection runs end with the message; estimation, MCMC and profiling
    // runs go on.
    EXPECT_EQ(c.ends ? error : "no error", FatalMessage([] { timesteps::Manager::Instance().Execute(2001); }))
        << "run mode " << c.run_mode;
  }
}

// During initialisation the message counts the phase's years.
TEST_F(TimeStepTest, ANumberThatIsNotFiniteInAnInitialisationPhaseNamesThePhaseYear) {
  unsigned runs = 0;
  // runs counts the calls of spoil; the NaN is written on the second call, which is year 2 of the
  // three-year phase, so the message counts phase years from 1.
  auto spoil = AddProcess("spoil", [&runs] {
    if (++runs == 2) Partition::Instance().category("female").data_[0] = std::numeric_limits<double>::quiet_NaN();
  });
  Build(Join(ModelLines("one", "warm"),
             {"@time_step one", "processes spoil", "@initialisation_phase warm", "type iterative", "years 3"}));
  ModelAccess::SetRunMode(RunMode::kBasic);
  EXPECT_EQ(spoil->location() +
                ": in year 2 of the initialisation phase warm, time step one, the process left nan as the number at "
                "age 1 of the category female. A value that is not finite cannot be reported",
            FatalMessage([] { Model::Instance()->Iterate(); }));
}

TEST_F(TimeStepTest, ManagerFindsStepsAndTheirProcesses) {
  AddProcess("R");
  AddProcess("A");
  // The order "one two one" lists step one twice, so three ordered steps; "unused" is defined but
  // not in the order.
  Build(Join(ModelLines("one two one", ""),
             {"@time_step one", "processes R", "@time_step two", "processes A R", "@time_step unused", "processes A"}));
  timesteps::Manager& manager = timesteps::Manager::Instance();
  EXPECT_EQ(manager.ordered_time_steps().size(), 3u);
  EXPECT_EQ(manager.GetTimeStepIndex("two"), 1u);
  // A is in "two" and "unused", but only "two" is ordered, at index 1.
  EXPECT_EQ(manager.GetTimeStepIndexForProcess("A"), 1u);
  // R is in "one" and "two", which fill the three positions 0, 1 and 2.
  EXPECT_EQ(manager.GetTimeStepIndexesForProcess("R"), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_TRUE(manager.GetTimeStep("unused"));
  // "unused" is found as a step but has no index, since it is not in the order.
  EXPECT_EQ(FatalMessage([&] { manager.GetTimeStepIndex("unused"); }), "The time step unused could not be found");
  EXPECT_EQ(FatalMessage([&] { manager.GetTimeStepIndexForProcess("Z"); }),
            "The process Z could not be found in any of the time steps");
}

}  // namespace
}  // namespace testing
}  // namespace korvel
