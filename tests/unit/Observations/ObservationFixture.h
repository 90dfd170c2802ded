// A small model loaded through the real loader for the observation tests: ages 1 to 3 over 2000 and 2001, the
// categories male and female, one time step whose only process "halve" halves every number at age, the
// selectivities "flat" (1) and "half" (0.5) and the catchability "q" (0.5). A test adds its observation block, sets
// the numbers at age itself and runs the years it needs.
#ifndef KORVEL_TESTS_UNIT_OBSERVATIONS_OBSERVATIONFIXTURE_H_
#define KORVEL_TESTS_UNIT_OBSERVATIONS_OBSERVATIONFIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Catchabilities/Manager.h"
#include "ModelFixture.h"
#include "Observations/Manager.h"
#include "Observations/Observation.h"
#include "Partition/Partition.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace testing {

class ObservationFixture : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    ClearObservations();
  }
  void TearDown() override {
    ClearObservations();
    ModelFixture::TearDown();
  }
  static void ClearObservations() {
    observations::Manager::Instance().RemoveAllObjects();
    catchabilities::Manager::Instance().RemoveAllObjects();
  }

  // The model lines, then the observation block; the block's lines are numbered from kFirstObservationLine.
  static std::vector<std::string> ModelLines() {
    return MinimalModel()
        .Categories("male female")
        .Then({"@time_step one",            // 10
               "processes halve",           // 11
               "@mortality halve",          // 12
               "type constant_rate",        // 13
               "categories male female",    // 14
               "m 0.69314718055994530942",  // 15: ln 2, so exp(-m) = 1/2
               "selectivities flat",        // 16
               "@selectivity flat",         // 17
               "type constant",             // 18
               "c 1",                       // 19
               "@selectivity half",         // 20
               "type constant",             // 21
               "c 0.5",                     // 22
               "@catchability q",           // 23
               "q 0.5"});                   // 24
  }
  static constexpr unsigned kFirstObservationLine = 25;

  // Loads the model with the observation lines (the first is the block header) and validates and builds it as a run
  // does; the observation is the first of the manager.
  void LoadAndBuild(const std::vector<std::string>& observation_lines) {
    lines_ = ModelLines();
    lines_.insert(lines_.end(), observation_lines.begin(), observation_lines.end());
    Load(lines_);
    ValidateAndBuild();
  }
  // The error that loading, validating and building ends with, or "no error".
  std::string BuildError(const std::vector<std::string>& observation_lines) {
    return FatalMessage([&] { LoadAndBuild(observation_lines); });
  }
  // "At line N of file t.txt: keyword" for the first line of the observation block that starts with the keyword.
  std::string Location(const std::string& keyword) const {
    for (std::size_t i = kFirstObservationLine - 1; i < lines_.size(); ++i) {
      if (lines_[i].compare(0, keyword.size() + 1, keyword + " ") == 0)
        return "At line " + std::to_string(i + 1) + " of file t.txt: " + keyword;
    }
    return "no line for " + keyword;
  }

  static std::shared_ptr<Observation> TheObservation() { return observations::Manager::Instance().objects().front(); }

  static void SetNumbers(const std::string& category, const std::vector<double>& numbers) {
    std::vector<adouble>& data = Partition::Instance().category(category).data_;
    ASSERT_EQ(numbers.size(), data.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) data[i] = numbers[i];
  }
  // male 100, 200, 300 and female 10, 20, 30 at ages 1, 2, 3.
  static void SetStandardNumbers() {
    SetNumbers("male", {100, 200, 300});
    SetNumbers("female", {10, 20, 30});
  }
  static void RunYear(unsigned year) {
    ModelAccess::SetState(State::kExecute);
    ModelAccess::SetCurrentYear(year);
    timesteps::Manager::Instance().Execute(year);
  }
  // The expected values of the year's comparisons, in the order saved.
  static std::vector<double> Expected(unsigned year) {
    std::vector<double> values;
    auto found = TheObservation()->comparisons().find(year);
    if (found == TheObservation()->comparisons().end()) return values;
    for (const observations::Comparison& comparison : found->second) values.push_back(comparison.expected.value());
    return values;
  }

  std::vector<std::string> lines_;
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_OBSERVATIONS_OBSERVATIONFIXTURE_H_
