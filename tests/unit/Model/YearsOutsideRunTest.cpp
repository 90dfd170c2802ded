// Data for years the run does not model: one warning per block, naming the block and those years, for the
// observations and the catch-driven mortality events, against the model years or, in a projection, the projection
// years too; and for the years of a report that writes after a time step, at its years line.
#include "Model/YearsOutsideRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModelFixture.h"

namespace korvel {
namespace {

class YearsOutsideRunTest : public testing::ModelFixture {
 protected:
  // A model of 2000 and 2001 that projects to 2003, then the block of one kind: its header is line 11.
  static std::vector<std::string> ModelWith(const std::string& kind, const std::string& years) {
    const std::size_t year_count = std::count(years.begin(), years.end(), ' ') + 1;
    std::string values;
    for (std::size_t i = 0; i < year_count; ++i) values += i == 0 ? "1" : " 1";
    std::vector<std::string> block;
    if (kind == "abundance") {
      block = {"@observation survey", "type abundance", "time_step one",  "likelihood normal", "categories male",
               "selectivities flat",  "catchability q", "years " + years, "obs " + values,     "error_value 0.2"};
    } else if (kind == "proportions_at_age") {
      block = {"@observation ages", "type proportions_at_age", "time_step one", "likelihood multinomial",
               "categories male",   "selectivities flat",      "min_age 1",     "max_age 3",
               "year " + years,     "obs 0.2 0.3 0.5",         "error_value 10"};
    } else if (kind == "partition") {
      block = {"@report numbers", "type partition", "time_step one", "years " + years};
    } else {
      block = {"@mortality fishing", "type " + kind,      "categories male",
               "years " + years,     "catches " + values, "selectivities flat"};
    }
    const bool fishing = kind == "event" || kind == "event_biomass";
    block.insert(block.end(), {"@time_step one", fishing ? "processes fishing none" : "processes none",
                               "@mortality none", "type constant_rate", "categories male", "m 0", "selectivities flat",
                               "@selectivity flat", "type constant", "c 1", "@catchability q", "q 0.5"});
    return testing::MinimalModel().ModelLine("projection_final_year 2003").Then(block);
  }
};

TEST_F(YearsOutsideRunTest, OneWarningPerBlockNamesTheYearsTheRunDoesNotModel) {
  struct Case {
    const char* kind;
    const char* years;
    RunMode::Type run_mode;
    // After "Warning: At line 11 in file t.txt: "; empty when nothing is written.
    const char* warning;
  };
  const Case cases[] = {
      {"abundance", "2000 2001", RunMode::kBasic, ""},
      {"abundance", "1998 2000 1999", RunMode::kBasic,
       "survey: years 1998 1999 lie outside the years this run models (2000 to 2001) and will not be used"},
      {"abundance", "2001 2002", RunMode::kEstimation,
       "survey: year 2002 lies outside the years this run models (2000 to 2001) and will not be used"},
      {"abundance", "2001 2002 2003", RunMode::kProjection, ""},
      {"abundance", "2003 2004", RunMode::kProjection,
       "survey: year 2004 lies outside the years this run models (2000 to 2003) and will not be used"},
      {"proportions_at_age", "2001", RunMode::kBasic, ""},
      {"proportions_at_age", "1999", RunMode::kSimulation,
       "ages: year 1999 lies outside the years this run models (2000 to 2001) and will not be used"},
      {"event", "2000 2001", RunMode::kBasic, ""},
      {"event", "2000 2003", RunMode::kMCMC,
       "fishing: year 2003 lies outside the years this run models (2000 to 2001) and will not be used"},
      {"event", "2003", RunMode::kProjection, ""},
      {"event_biomass", "1990 2000 2010", RunMode::kProjection,
       "fishing: years 1990 2010 lie outside the years this run models (2000 to 2003) and will not be used"},
      {"event_biomass", "2001", RunMode::kProfiling, ""},
      {"partition", "2001", RunMode::kBasic, ""},
      {"partition", "2001 2003", RunMode::kProjection, ""},
      {"partition", "2001 2003", RunMode::kBasic,
       "year 2003 lies outside the years this run models (2000 to 2001) and will not be used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " years " + c.years + " in run mode " + std::to_string(c.run_mode));
    Clear();
    testing::ModelAccess::SetRunMode(c.run_mode);
    Load(ModelWith(c.kind, c.years));
    ::testing::internal::CaptureStdout();
    ValidateAndBuild();
    const std::string output = ::testing::internal::GetCapturedStdout();
    if (*c.warning == '\0') {
      EXPECT_EQ("", output);
    } else {
      const std::string kind = c.kind;
      const std::string source = kind == "partition"                ? "source/Reports/Manager:Build"
                                 : kind.compare(0, 5, "event") == 0 ? "source/Processes/Children/CatchEvent:DoBuild"
                                                                    : "source/Observations/Observation:Build";
      EXPECT_EQ(0u, output.rfind("[WARNING]\nSource: " + source + " (Line: ", 0)) << output;
      // A report's years are placed at their own line, a block's data at the block.
      const std::string at = kind == "partition" ? "At line 14 of file t.txt: years: " : "At line 11 in file t.txt: ";
      const std::string warning = "[WARNING]\nSource: " + source;
      const std::size_t found = output.find("Warning: " + at + c.warning + "\n");
      EXPECT_NE(std::string::npos, found) << output;
      // One such warning; a simulation without a simulated_observation report also says it writes nothing.
      EXPECT_EQ(std::string::npos, output.find(warning, found)) << output;
      EXPECT_EQ(c.run_mode == RunMode::kSimulation ? 2 : 1, std::count(output.begin(), output.end(), '['));
    }
  }
}

}  // namespace
}  // namespace korvel
