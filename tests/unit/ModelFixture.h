// The base of the tests that build a model, or a part of one, through the real objects: every manager and
// singleton emptied around each test, configuration text through the real loader, the model's own validation and
// build, and the text of a fatal error.
#ifndef KORVEL_TESTS_UNIT_MODELFIXTURE_H_
#define KORVEL_TESTS_UNIT_MODELFIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigurationLoader/Loader.h"
#include "Factory.h"
#include "Families.h"
#include "Model/Model.h"
#include "ModelAccess.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Partition/Partition.h"
#include "Utilities/InputFiles.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace testing {

// The opening blocks of a small model, for a test to append its own: "@model" with its years, ages, time steps and
// any further model lines, then "@categories" with format sex and the names (left out by NoCategories). Each text
// is one line of the loaded file, so a test knows where its own blocks begin from Lines().size().
class MinimalModel {
 public:
  MinimalModel& Years(unsigned start_year, unsigned final_year) {
    start_year_ = start_year;
    final_year_ = final_year;
    return *this;
  }
  MinimalModel& Ages(unsigned min_age, unsigned max_age) {
    min_age_ = min_age;
    max_age_ = max_age;
    return *this;
  }
  MinimalModel& TimeSteps(const std::string& labels) {
    time_steps_ = labels;
    return *this;
  }
  // One more line of the @model block, after its time steps.
  MinimalModel& ModelLine(const std::string& line) {
    model_lines_.push_back(line);
    return *this;
  }
  MinimalModel& Categories(const std::string& names) {
    category_names_ = names;
    return *this;
  }
  // One more line of the @categories block, after its names.
  MinimalModel& CategoriesLine(const std::string& line) {
    category_lines_.push_back(line);
    return *this;
  }
  MinimalModel& NoCategories() {
    with_categories_ = false;
    return *this;
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = {"@model",
                                      "start_year " + std::to_string(start_year_),
                                      "final_year " + std::to_string(final_year_),
                                      "min_age " + std::to_string(min_age_),
                                      "max_age " + std::to_string(max_age_),
                                      "time_steps " + time_steps_};
    lines.insert(lines.end(), model_lines_.begin(), model_lines_.end());
    if (with_categories_) {
      lines.insert(lines.end(), {"@categories", "format sex", "names " + category_names_});
      lines.insert(lines.end(), category_lines_.begin(), category_lines_.end());
    }
    return lines;
  }
  // The opening blocks followed by the test's own.
  std::vector<std::string> Then(const std::vector<std::string>& blocks) const {
    std::vector<std::string> lines = Lines();
    lines.insert(lines.end(), blocks.begin(), blocks.end());
    return lines;
  }

 private:
  unsigned start_year_ = 2000;
  unsigned final_year_ = 2001;
  unsigned min_age_ = 1;
  unsigned max_age_ = 3;
  std::string time_steps_ = "one";
  std::vector<std::string> model_lines_;
  bool with_categories_ = true;
  std::string category_names_ = "male";
  std::vector<std::string> category_lines_;
};

// The managers and the model live for the whole test program, so each test starts and ends with them empty.
class ModelFixture : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  // Every manager and singleton empty, and the model as a run finds it before it starts.
  static void Clear() {
    Families::Clear();
    // With no categories left, building the partition leaves it without records.
    Partition::Instance().Build();
    ModelAccess::EmptyLists();
    ModelAccess::SetState(State::kStartUp);
    ModelAccess::SetRunMode(RunMode::kInvalid);
    ModelAccess::SetCurrentYear(0);
    // The totals and components that the last test's calculation left.
    *ObjectiveFunction::Instance() = ObjectiveFunction();
    // The files that the last test's configuration came from: a report of a later test may write to a new file that
    // has the inode of a deleted one.
    utilities::InputFiles::Clear();
  }

  // The lines become lines 1, 2, ... of the file "t.txt", so messages locate them by their position.
  static void Load(const std::vector<std::string>& lines) {
    configuration::Loader loader;
    unsigned number = 0;
    for (const std::string& text : lines) loader.AddFileLine(configuration::FileLine{"t.txt", ++number, text});
    loader.ParseFileLines();
  }

  // The object that a block of this keyword and type line makes, as the loader has it made.
  static std::shared_ptr<base::Object> MakeBlock(std::string keyword, std::string sub_type) {
    return Factory::Create(keyword, sub_type);
  }

  // The model's own validation and build, as a run does them after loading.
  static void ValidateAndBuild() {
    ModelAccess::ValidateModel();
    ModelAccess::BuildModel();
  }
  // For a fixture without the whole model (no @model block, no categories or no process): validates only the
  // pieces given, in the order given, then builds as the model does; the pieces it lacks build nothing.
  template <typename... Pieces>
  static void ValidatePiecesAndBuild(Pieces&... pieces) {
    (pieces.Validate(), ...);
    ModelAccess::BuildModel();
  }

  // The lines of first followed by those of second.
  static std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  }

  // The message of the fatal error that call ends with, or "no error".
  static std::string FatalMessage(const std::function<void()>& call) {
    try {
      call();
    } catch (const utilities::FatalError& error) {
      return error.what();
    }
    return "no error";
  }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_MODELFIXTURE_H_
