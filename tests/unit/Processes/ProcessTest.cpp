// The process framework: the factory's keyword table and block rewriting, the manager's look-up and its check for
// at least one process, and the executors subscribed around a process.
#include "Processes/Process.h"

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Factory.h"
#include "Processes/Children/Ageing.h"
#include "Processes/Children/MortalityConstantRate.h"
#include "Processes/Children/RecruitmentConstant.h"
#include "Processes/Factory.h"
#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

class ProcessTest : public testing::ProcessFixture {};

// kNone stands for no object at all, or an object of a class the table does not expect.
enum class Kind { kNone, kAgeing, kRecruitmentConstant, kMortalityConstantRate };

// Tries each expected class by dynamic cast. A null object gives kNone; any other class fails the
// test and also reads as kNone.
Kind KindOf(const std::shared_ptr<base::Object>& object) {
  if (!object) return Kind::kNone;
  if (std::dynamic_pointer_cast<processes::Ageing>(object)) return Kind::kAgeing;
  if (std::dynamic_pointer_cast<processes::RecruitmentConstant>(object)) return Kind::kRecruitmentConstant;
  if (std::dynamic_pointer_cast<processes::MortalityConstantRate>(object)) return Kind::kMortalityConstantRate;
  ADD_FAILURE() << "an object of another class";
  return Kind::kNone;
}

// Block type and type line are matched without regard to letter case. A long block type such as
// process takes the full kind name on its type line, while a short one takes only the rest of the
// name.
TEST_F(ProcessTest, FactoryChoosesTheKindFromTheBlockTypeAndTypeLine) {
  struct Case {
    const char* block_type;
    const char* type_line;
    Kind kind;
  };
  const Case cases[] = {
      {"ageing", "", Kind::kAgeing},
      {"processes", "ageing", Kind::kAgeing},
      {"recruitment", "constant", Kind::kRecruitmentConstant},
      {"process", "recruitment_constant", Kind::kRecruitmentConstant},
      {"RECRUITMENT", "Constant", Kind::kRecruitmentConstant},
      {"Process", "RECRUITMENT_CONSTANT", Kind::kRecruitmentConstant},
      {"mortality", "constant_rate", Kind::kMortalityConstantRate},
      {"process", "mortality_constant_rate", Kind::kMortalityConstantRate},
      // A kind needs its type line, and a short block type takes none of its own name.
      {"recruitment", "", Kind::kNone},
      {"mortality", "", Kind::kNone},
      {"ageing", "ageing", Kind::kNone},
      {"process", "", Kind::kNone},
      {"process", "constant", Kind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.block_type) + " / " + c.type_line);
    // Counting beforehand checks that a created process is added to the manager exactly once, as
    // its last object, and that a refused pair adds nothing.
    std::size_t before = processes::Manager::Instance().objects().size();
    std::string block_type = c.block_type;
    std::string type_line = c.type_line;
    // Create takes strings it may rewrite, so the case's texts are first copied into local
    // strings.
    std::shared_ptr<base::Object> object = Factory::Create(block_type, type_line);
    EXPECT_EQ(c.kind, KindOf(object));
    EXPECT_EQ(before + (object ? 1 : 0), processes::Manager::Instance().objects().size());
    if (object) {
      EXPECT_EQ(object, processes::Manager::Instance().objects().back());
    }
  }
}

// Create writes the lowercased block type back into the caller's string and leaves an empty type
// line empty.
TEST_F(ProcessTest, FactoryRewritesOnlyItsOwnCopyOfTheBlockType) {
  std::string block_type = "Ageing";
  std::string type_line;
  ASSERT_TRUE(Factory::Create(block_type, type_line));
  // The loader stores this text as the object's block type.
  EXPECT_EQ("ageing", block_type);
  EXPECT_EQ("", type_line);
}

// Of these three kinds, only constant-rate mortality reports itself as a mortality process.
TEST_F(ProcessTest, OnlyMortalityKindsOpenTheMortalityBlock) {
  EXPECT_FALSE(processes::Factory::Create("ageing", "")->is_mortality_process());
  EXPECT_FALSE(processes::Factory::Create("recruitment", "constant")->is_mortality_process());
  EXPECT_TRUE(processes::Factory::Create("mortality", "constant_rate")->is_mortality_process());
}

// No model is loaded and no process is added, so validating the processes, which Build does first,
// ends the build with this message.
TEST_F(ProcessTest, ManagerNeedsAtLeastOneProcess) {
  EXPECT_EQ(
      "The configuration file requires you specify at least one type of process. E.g @recruitment, @mortality, "
      "@ageing",
      BuildError());
}

// Two processes share the label ageing; the look-up returns the first one added. Matching is
// exact, so a different letter case or a trailing space finds nothing.
TEST_F(ProcessTest, GetProcessFindsTheFirstWithExactlyThatLabel) {
  LoadModel(2000, 2000, 1, 3, false, {"one"});
  std::shared_ptr<Process> first = AddProcess("ageing", "", "ageing", {{"categories", {"male"}}});
  std::shared_ptr<Process> second = AddProcess("ageing", "", "ageing", {{"categories", {"female"}}});
  processes::Manager::Instance().Validate();

  processes::Manager& manager = processes::Manager::Instance();
  EXPECT_EQ(first, manager.GetProcess("ageing"));
  EXPECT_FALSE(manager.GetProcess("Ageing"));
  EXPECT_FALSE(manager.GetProcess("ageing "));
  EXPECT_FALSE(manager.GetProcess("growth"));
}

// A process that records its own run into the log the executors write to.
class LoggingProcess : public Process {
 public:
  // The log is not owned. In each test it is declared before the process, so it outlives the
  // process.
  explicit LoggingProcess(std::vector<std::string>* log) : log_(log) {}

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
  void DoExecute() override { log_->push_back("process"); }

 private:
  std::vector<std::string>* log_;
};

// Writes "before" and its name when pre-executing and "after" and its name when executing, so the
// log shows which side of the process it ran.
class LoggingExecutor : public base::Executor {
 public:
  LoggingExecutor(const std::string& name, std::vector<std::string>* log) : name_(name), log_(log) {}
  void PreExecute() override { log_->push_back("before " + name_); }
  void Execute() override { log_->push_back("after " + name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Executors subscribed for a year and time step run only when both match. All of them pre-execute
// in subscription order, then the process runs, then all of them execute in the same order.
TEST_F(ProcessTest, SubscribedExecutorsRunAroundTheProcessForTheirYearAndStepOnly) {
  using Log = std::vector<std::string>;
  Log log;
  LoggingProcess process(&log);
  auto subscribe = [&](const std::string& name, unsigned year, const std::string& step) {
    process.Subscribe(year, step, std::make_shared<LoggingExecutor>(name, &log));
  };
  subscribe("first", 2000, "one");
  subscribe("second", 2000, "one");
  subscribe("other year", 2001, "one");
  subscribe("other step", 2000, "two");

  // Of the four subscriptions, only first and second match 2000 and step one.
  process.Execute(2000, "one");
  EXPECT_EQ((Log{"before first", "before second", "process", "after first", "after second"}), log);

  // Initialisation passes year 0 and no step; another step of a subscribed year runs only the process.
  for (auto run : {std::make_pair(0u, std::string()), std::make_pair(2002u, std::string("one")),
                   std::make_pair(2001u, std::string("two"))}) {
    log.clear();
    // 2001 with step two crosses the two other subscriptions, one matching only the year and the
    // other only the step, so neither runs.
    process.Execute(run.first, run.second);
    EXPECT_EQ((Log{"process"}), log) << run.first << " " << run.second;
  }
}

TEST_F(ProcessTest, SubscribersFoundBeforeAnySubscriptionSeeTheLaterOnes) {
  // A time step finds its subscribers while it builds, before the observations subscribe.
  using Log = std::vector<std::string>;
  Log log;
  LoggingProcess process(&log);
  // The pointer is taken while step one has no subscribers. Executing through it later still
  // reaches the executor subscribed for step one afterwards, but not the one for step two.
  const Process::Subscribers* step_one = process.SubscribersFor("one");
  process.Subscribe(2000, "one", std::make_shared<LoggingExecutor>("first", &log));
  process.Subscribe(2000, "two", std::make_shared<LoggingExecutor>("other step", &log));

  process.Execute(2000, step_one);
  EXPECT_EQ((Log{"before first", "process", "after first"}), log);
  // No subscribers at all, as during initialisation, and a year nothing subscribed for.
  for (unsigned year : {2000u, 2001u}) {
    log.clear();
    // A null pointer means no subscribers at all. Year 2001 through step one finds no executor
    // subscribed for that year.
    process.Execute(year, year == 2000 ? nullptr : step_one);
    EXPECT_EQ((Log{"process"}), log) << year;
  }
}

TEST_F(ProcessTest, AYearOnTheTapeCarriesTheGradientToR0AndM) {
  // Ages 1 to 3 with a plus group over the single year 2000. The time step runs recruitment,
  // ageing and mortality in that order.
  LoadModel(2000, 2000, 1, 3, true, {"one"});
  AddTimeStep("one", {"recruitment", "ageing", "mortality"});
  std::shared_ptr<Process> recruitment =
      AddProcess("recruitment", "constant", "recruitment", {{"categories", {"male"}}, {"age", {"1"}}, {"r0", {"1"}}});
  AddProcess("ageing", "", "ageing", {{"categories", {"male"}}});
  std::shared_ptr<Process> mortality =
      AddProcess("mortality", "constant_rate", "mortality",
                 {{"categories", {"male"}}, {"m", {"0.1"}}, {"selectivities", {"flat"}}});
  // No chosen values, so the selectivity reads 1 at every age and m applies in full.
  AddSelectivity("flat", {});
  Build();

  const short tag = 101;
  // Everything up to trace_off is recorded under tag 101. r0 is marked independent first and m
  // second, so the gradient's point and derivatives follow that order.
  trace_on(tag);
  *recruitment->GetEstimable("r0") <<= 1000.0;
  (*mortality->GetEstimableVector("m"))[0] <<= 0.2;
  RunYear(2000);
  double output = 0.0;
  // Age 2 is position 1 of ages 1 to 3. The product is a new active value, which >>= then marks as
  // the tape's single dependent.
  adouble age_two = PartitionNumbers("male")[1] * 1.0;
  age_two >>= output;
  trace_off();

  // r0 enters at age 1, moves whole to age 2 and keeps exp(-m) of itself: r0 exp(-m), whose derivatives are
  // exp(-m) by r0 and -r0 exp(-m) by m.
  EXPECT_NEAR(1000.0 * std::exp(-0.2), output, 1e-9);
  // The point repeats the recorded values, so the gradient is taken at r0 1000 and m 0.2.
  double point[2] = {1000.0, 0.2};
  double derivatives[2] = {0.0, 0.0};
  // gradient returns a negative value when the tape cannot be evaluated.
  ASSERT_GE(gradient(tag, 2, point, derivatives), 0);
  // exp(-0.2) is about 0.81873 per unit of r0; the derivative by m is about -818.73.
  EXPECT_NEAR(std::exp(-0.2), derivatives[0], 1e-12);
  EXPECT_NEAR(-1000.0 * std::exp(-0.2), derivatives[1], 1e-9);
}

}  // namespace
}  // namespace korvel
