// The partition report: its header lines, the rows in fixed notation under the columns of every age, "null"
// outside a category's own ages, and when a model run writes it.
#include "Reports/Children/Partition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Reports/Children/PopulationReportFixture.h"

namespace korvel {
namespace {

class PartitionReportTest : public testing::PopulationReportFixture {
 protected:
  // Years 2000 to 2002, ages 1 to 3; "grow" adds one fish at every age in step one.
  void BuildModel(const Lines& reports) {
    AddGrowAndCatch();
    Build(
        Join(Join(ModelLines("one two", ""), {"@time_step one", "processes grow", "@time_step two", "processes catch"}),
             reports));
  }
  static void SetNumbers(const std::string& category, const std::vector<double>& numbers) {
    std::vector<adouble>& data = Partition::Instance().category(category).data_;
    data.assign(numbers.begin(), numbers.end());
  }
};

// Six decimals in fixed notation whatever the size, so a tiny number is not written in exponent form.
TEST_F(PartitionReportTest, WritesEveryCategoryInFixedNotationThenTheEndTag) {
  BuildModel({"@report numbers", "type partition", "time_step two", "years 2001"});
  SetNumbers("male", {2.5, 0.0000004, 1234.5});
  SetNumbers("female", {1.0 / 3.0, 0, 1e7});
  testing::ModelAccess::SetRunMode(RunMode::kBasic);
  testing::ModelAccess::SetCurrentYear(2001);

  EXPECT_EQ(
      "*numbers\n"
      "report.type: partition\n"
      "year: 2001\n"
      "time_step: two\n"
      "category 1 2 3\n"
      "male 2.500000(a) 0.000000(a) 1234.500000(a)\n"
      "female 0.333333(a) 0.000000(a) 10000000.000000(a)\n"
      "*end\n"
      "\n",
      Written("numbers"));
}

// The columns run from the lowest to the highest age of any category; a category narrower than that keeps
// its numbers under their ages.
TEST_F(PartitionReportTest, AgesOutsideACategoryAreNull) {
  BuildModel({"@report numbers", "type partition", "time_step one", "years 2000"});
  partition::Category& male = Partition::Instance().category("male");
  male.max_age_ = 2;
  male.data_ = {1.0, 2.0};
  partition::Category& female = Partition::Instance().category("female");
  female.min_age_ = 2;
  female.data_ = {5.0, 6.0};
  testing::ModelAccess::SetRunMode(RunMode::kBasic);
  testing::ModelAccess::SetCurrentYear(2000);

  const std::string text = Written("numbers");
  EXPECT_NE(std::string::npos,
            text.find("category 1 2 3\nmale 1.000000(a) 2.000000(a) null\nfemale null 5.000000(a) 6.000000(a)\n"))
      << text;
}

// The columns begin at the youngest age of the categories, however old, and the last column ends the row even
// at the largest age there is.
TEST_F(PartitionReportTest, ColumnsRunOverTheCategoriesAgesWhereverTheyLie) {
  const std::vector<std::vector<std::string>> cases = {{"10000", "10001", "10002"},
                                                       {"4294967293", "4294967294", "4294967295"}};
  for (const std::vector<std::string>& ages : cases) {
    SCOPED_TRACE(ages.front());
    SetUp();
    AddGrowAndCatch();
    Lines lines = Join(ModelLines("one", ""), {"@time_step one", "processes grow", "@report numbers", "type partition",
                                               "time_step one", "years 2000"});
    lines[3] = "min_age " + ages.front();
    lines[4] = "max_age " + ages.back();
    Build(lines);
    testing::ModelAccess::SetRunMode(RunMode::kBasic);
    testing::ModelAccess::SetCurrentYear(2000);

    const std::string zeros = " 0.000000(a) 0.000000(a) 0.000000(a)\n";
    EXPECT_EQ("*numbers\nreport.type: partition\nyear: 2000\ntime_step: one\ncategory " + ages[0] + " " + ages[1] +
                  " " + ages[2] + "\nmale" + zeros + "female" + zeros + "*end\n\n",
              Written("numbers"));
  }
}

// Filed under its time step, it runs after that step in the years it lists, only in basic and projection runs.
// Step one adds a fish at every age and step two halves them: 1 after step one of 2000, 1.5 in 2001, 1.75 in 2002.
TEST_F(PartitionReportTest, RunsAfterItsTimeStepInItsYearsAndRunModes) {
  BuildModel({"@report numbers", "type partition", "time_step one", "years 2000 2002"});

  auto block = [](const std::string& year, const std::string& number) {
    const std::string row = " " + number + "(a) " + number + "(a) " + number + "(a)\n";
    return "*numbers\nreport.type: partition\nyear: " + year + "\ntime_step: one\ncategory 1 2 3\nmale" + row +
           "female" + row + "*end\n\n";
  };
  // Both runs reach the cache before one write-out; each keeps its own end tag.
  const std::string both_years = block("2000", "1.000000") + block("2002", "1.750000");
  struct Case {
    RunMode::Type run_mode;
    std::string written;
  };
  const std::vector<Case> cases = {
      {RunMode::kBasic, both_years}, {RunMode::kProjection, both_years}, {RunMode::kEstimation, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run_mode);
    Partition::Instance().Reset();
    testing::ModelAccess::SetRunMode(c.run_mode);
    testing::ModelAccess::SetCurrentYear(0);
    Model::Instance()->Iterate();
    Report& report = *FindReport("numbers");
    testsupport::CapturedStandardOutput output;
    if (report.ready_for_writing()) report.FlushCache();
    EXPECT_EQ(c.written, output.text());
  }
}

// Filed under the label of its time step, a report naming none of the model's steps would never run.
TEST_F(PartitionReportTest, NamesATimeStepOfTheModel) {
  const Lines model =
      Join(ModelLines("one two", ""), {"@time_step one", "processes grow", "@time_step two", "processes catch"});
  const std::string header = std::to_string(model.size() + 1);
  struct Case {
    Lines report;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"@report numbers", "type partition", "time_step three"},
       "At line " + std::to_string(model.size() + 3) +
           " of file t.txt: time_step (three) is not one of the model's time_steps, so the report would never run: "
           "the model's time_steps are one, two"},
      {{"@report numbers", "type partition", "years 2000"},
       "At line " + header +
           " in file t.txt: numbers: a report of type partition runs after a time step. Please give the time_step "
           "it runs after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    AddGrowAndCatch();
    EXPECT_EQ(c.message, BuildError(Join(model, c.report)));
  }
}

}  // namespace
}  // namespace korvel
