// What each process type says its Execute changes, against what it does change: the check of a reported run reads
// only those numbers, so a number changed outside them could leave the partition not finite unseen.
#include "Processes/Process.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnnualCycleFixture.h"
#include "ModelAccess.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;

class ChangedNumbersTest : public testing::AnnualCycleFixture {
 protected:
  // Every number at age of the partition, by category.
  using Snapshot = std::map<std::string, std::vector<double>>;

  static Snapshot Take() {
    Snapshot snapshot;
    for (const auto& entry : Partition::Instance().categories())
      for (const adouble& number : entry.second.data_) snapshot[entry.first].push_back(number.value());
    return snapshot;
  }

  // Step one runs "before", the process labelled target, then "after": before gives every number at age a value
  // of its own, after notes each number that target changed, and each that it changed outside what it says.
  void Run(const Lines& blocks, const std::string& age_sizes = "") {
    AddProcess("before", [this] {
      double value = 1.0;
      for (const char* name : {"female", "male"})
        for (adouble& number : Partition::Instance().category(name).data_) number = value++;
      before_ = Take();
    });
    AddProcess("after", [this] {
      const std::vector<Process::ChangedNumbers>& said = target_->changed_numbers();
      const Snapshot after = Take();
      for (const auto& entry : after) {
        for (std::size_t i = 0; i < entry.second.size(); ++i) {
          if (entry.second[i] == before_[entry.first][i]) continue;
          ++changes_;
          bool covered = false;
          for (const Process::ChangedNumbers& numbers : said)
            covered = covered || (numbers.record->name_ == entry.first && numbers.first <= i && i <= numbers.last);
          if (!covered) unsaid_.push_back(entry.first + " at position " + std::to_string(i));
        }
      }
    });
    Build(Join(ModelLines("one", "p", age_sizes),
               Join({"@time_step one", "processes before target after", "@initialisation_phase p", "type iterative",
                     "years 1", "@selectivity flat", "type constant", "c 1"},
                    blocks)));
    target_ = processes::Manager::Instance().GetProcess("target");
    testing::ModelAccess::SetRunMode(RunMode::kBasic);
    Model::Instance()->Iterate();
  }

  std::shared_ptr<Process> target_;
  Snapshot before_;
  unsigned changes_ = 0;
  std::vector<std::string> unsaid_;
};

TEST_F(ChangedNumbersTest, EveryProcessTypeSaysAllThatItChangesInThePartitionsOrder) {
  struct Case {
    const char* name;
    Lines blocks;
    std::string age_sizes;
  };
  const Lines growth = {"@age_size size", "type von_bertalanffy", "size_weight weight", "linf 80", "k 0.2",
                        "t0 -0.5",        "@size_weight weight",  "type basic",         "a 1",     "b 1"};
  const std::vector<Case> cases = {
      {"ageing", {"@ageing target", "categories female"}, ""},
      {"constant recruitment",
       {"@recruitment target", "type constant", "categories female", "proportions 1", "age 2", "r0 100"},
       ""},
      {"Beverton-Holt recruitment",
       {"@recruitment target", "type beverton_holt", "categories female", "proportions 1", "age 2", "r0 100", "ssb ssb",
        "b0 p", "ssb_offset 2", "ycs_values 1 1 1", "@derived_quantity ssb", "type abundance", "time_step one",
        "initialisation_time_steps one", "categories male", "selectivities flat"},
       ""},
      // From male to female: the partition holds female first.
      {"maturation",
       {"@maturation target", "from male", "to female", "selectivities flat", "years 2000", "rates 1"},
       ""},
      {"maturation rate",
       {"@maturation target", "type rate", "from male", "to female", "proportions 0.5", "selectivities flat"},
       ""},
      {"constant-rate mortality",
       {"@mortality target", "type constant_rate", "categories female", "m 0.2", "selectivities flat"},
       ""},
      {"catch",
       {"@mortality target", "type event", "categories female", "years 2000:2002", "catches 1 1 1",
        "selectivities flat"},
       ""},
      {"catch by weight",
       Join({"@mortality target", "type event_biomass", "categories female", "years 2000:2002", "catches 1 1 1",
             "selectivities flat"},
            growth),
       "size size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    log_.clear();
    changes_ = 0;
    unsaid_.clear();
    Run(c.blocks, c.age_sizes);
    EXPECT_GT(changes_, 0u);
    EXPECT_EQ(std::vector<std::string>(), unsaid_);
    const std::vector<Process::ChangedNumbers>& said = target_->changed_numbers();
    ASSERT_FALSE(said.empty());
    for (std::size_t k = 1; k < said.size(); ++k) EXPECT_LT(said[k - 1].record->name_, said[k].record->name_);
  }
}

}  // namespace
}  // namespace korvel
