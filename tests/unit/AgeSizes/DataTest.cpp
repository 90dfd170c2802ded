// Age sizes from a data table: the external and internal gap rules on the years 1998 to 2006, the size at the
// running time step, and the validation and build messages.
#include "AgeSizes/Children/Data.h"

#include <gtest/gtest.h>

#include <map>

#include "AgeSizes/AgeSizeFixture.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;
using Sizes = std::vector<double>;

const testing::MinimalModel kModel = testing::MinimalModel().Years(1998, 2006).Ages(1, 3).TimeSteps("one");
const Lines kTwoRows = {"2000 10 20 30", "2004 14 24 34"};

// The data block is lines 1 to 5, "table data" is line 6, its header line 7 and its rows from line 8.
Lines DataBlock(const std::string& external_gaps, const std::string& internal_gaps, const Lines& rows,
                const std::string& header = "year 1 2 3", const Lines& extra = {}) {
  Lines lines = {"@age_size growth",
                 "type data",
                 "size_weight unit",
                 "external_gaps " + external_gaps,
                 "internal_gaps " + internal_gaps,
                 "table data",
                 header};
  lines.insert(lines.end(), rows.begin(), rows.end());
  lines.push_back("end_table");
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

class DataTest : public testing::AgeSizeFixture {};

struct GapCase {
  const char* name;
  std::string external_gaps;
  std::string internal_gaps;
  Lines rows;
  std::map<unsigned, Sizes> expected;  // by model year, ages 1 to 3
};

TEST_F(DataTest, GapsAreFilled) {
  const Sizes y2000 = {10, 20, 30};
  const Sizes y2004 = {14, 24, 34};
  // The means over the table's two years: (10 + 14) / 2 = 12, 22, 32.
  const Sizes mean = {12, 22, 32};
  // Interpolation steps by (14 - 10) / (2004 - 2000 - 1) = 4/3 per year, so 2003 already has 2004's sizes.
  const Sizes y2001 = {10 + 4.0 / 3, 20 + 4.0 / 3, 30 + 4.0 / 3};
  const Sizes y2002 = {10 + 8.0 / 3, 20 + 8.0 / 3, 30 + 8.0 / 3};

  const std::vector<GapCase> cases = {
      {"mean, interpolate",
       "mean",
       "interpolate",
       kTwoRows,
       {{1998, mean},
        {1999, mean},
        {2000, y2000},
        {2001, y2001},
        {2002, y2002},
        {2003, y2004},
        {2004, y2004},
        {2005, mean},
        {2006, mean}}},
      // 2002 lies halfway and takes the earlier year's sizes.
      {"mean, nearest_neighbour",
       "mean",
       "nearest_neighbour",
       kTwoRows,
       {{1998, mean}, {2001, y2000}, {2002, y2000}, {2003, y2004}, {2006, mean}}},
      {"mean, mean",
       "mean",
       "mean",
       kTwoRows,
       {{1998, mean}, {2000, y2000}, {2001, mean}, {2002, mean}, {2003, mean}, {2004, y2004}, {2005, mean}}},
      {"nearest_neighbour, interpolate",
       "nearest_neighbour",
       "interpolate",
       kTwoRows,
       {{1998, y2000}, {1999, y2000}, {2001, y2001}, {2003, y2004}, {2005, y2004}, {2006, y2004}}},
      // Every table year lies before 1998: all model years take the earliest table year, 1990.
      {"table before the model",
       "nearest_neighbour",
       "mean",
       {"1990 5 6 7", "1992 8 9 10"},
       {{1998, {5, 6, 7}}, {2002, {5, 6, 7}}, {2006, {5, 6, 7}}}},
      // Table years outside the model count in the means: (4 + 10) / 2 = 7, (6 + 20) / 2 = 13, (8 + 30) / 2 = 19.
      {"means over years outside the model",
       "mean",
       "mean",
       {"1990 4 6 8", "2000 10 20 30"},
       {{1998, {7, 13, 19}}, {2000, y2000}, {2001, {7, 13, 19}}, {2006, {7, 13, 19}}}},
  };
  for (const GapCase& test : cases) {
    SCOPED_TRACE(test.name);
    Clear();
    auto growth = Built(DataBlock(test.external_gaps, test.internal_gaps, test.rows), kModel);
    for (const auto& year : test.expected) {
      for (unsigned age = 1; age <= 3; ++age) {
        SCOPED_TRACE("year " + std::to_string(year.first) + ", age " + std::to_string(age));
        EXPECT_NEAR(year.second[age - 1], growth->mean_size(year.first, age).value(), 1e-9);
      }
    }
  }
}

TEST_F(DataTest, SizeGrowsTowardsTheNextAgeThroughTheYear) {
  Lines lines = DataBlock("mean", "mean", {"2000 10 20 30"}, "year 1 2 3", {"time_step_proportions 0.5"});
  lines[2] = "size_weight square";
  auto growth = Built(lines, kModel);
  // 10 + (20 - 10) x 0.5 = 15, 20 + (30 - 20) x 0.5 = 25; the oldest age has nothing to grow towards.
  EXPECT_NEAR(15, growth->mean_size(2000, 1).value(), 1e-9);
  EXPECT_NEAR(25, growth->mean_size(2000, 2).value(), 1e-9);
  EXPECT_NEAR(30, growth->mean_size(2000, 3).value(), 1e-9);
  // cv 0 leaves the weight uncorrected: 1000 x 0.001 x 15^2 = 225.
  EXPECT_NEAR(225, growth->mean_weight(2000, 1).value(), 1e-9);
}

TEST_F(DataTest, EachYearIsWeighedFromItsOwnSizes) {
  Lines lines = DataBlock("mean", "interpolate", kTwoRows);
  lines[2] = "size_weight square";
  auto growth = Built(lines, kModel);
  // 1000 x 0.001 x size^2, the years asked in turn: 10^2, 14^2, (30 + 8/3)^2 for 2002 at age 3, then 20^2.
  const struct {
    unsigned year;
    unsigned age;
    double weight;
  } asked[] = {{2000, 1, 100}, {2004, 1, 196}, {2002, 3, (30 + 8.0 / 3) * (30 + 8.0 / 3)}, {2000, 2, 400}};
  for (const auto& ask : asked) {
    SCOPED_TRACE("year " + std::to_string(ask.year) + ", age " + std::to_string(ask.age));
    EXPECT_NEAR(ask.weight, growth->mean_weight(ask.year, ask.age).value(), 1e-9);
  }
}

TEST_F(DataTest, ValidationAndBuildMessages) {
  struct ErrorCase {
    Lines lines;
    std::string message;
  };
  Lines missing_size_weight = DataBlock("mean", "mean", kTwoRows);
  missing_size_weight[2] = "size_weight nope";
  const std::vector<ErrorCase> cases = {
      {DataBlock("interpolate", "interpolate", kTwoRows),
       "At line 4 of file t.txt: external_gaps value (interpolate) is not valid. Please use mean or nearest_neighbour"},
      {DataBlock("mean", "linear", kTwoRows),
       "At line 5 of file t.txt: internal_gaps value (linear) is not valid. Please use mean, nearest_neighbour or "
       "interpolate"},
      {missing_size_weight,
       "At line 3 of file t.txt: size_weight names no size weight labelled nope: the size weight labels are unit, "
       "square"},
      {DataBlock("mean", "mean", {"2000 10 20 30 40"}, "year 1 2 3 4"),
       "At line 6 of file t.txt:data column count (5) must be <year> <ages> for a total of 4 columns"},
      {DataBlock("mean", "mean", kTwoRows, "years 1 2 3"),
       "At line 6 of file t.txt:data first column label must be 'year'. First column label was 'years'"},
      // Without rows the means would divide by 0 and the nearest neighbour would have nothing to copy.
      {DataBlock("mean", "mean", {}),
       "At line 6 of file t.txt:data has no rows. Please give the sizes of at least one year"},
      {DataBlock("mean", "mean", {"2000 10 20 30", "2004 14 24 34", "2000 11 21 31"}),
       "At line 6 of file t.txt:data year 2000 is given in more than one row. Please give each year once"},
      // Cells that are not a year or a size are located by the table, the column and the year or row.
      {DataBlock("mean", "mean", {"2000 10 2O 30"}),
       "At line 6 of file t.txt:data value (2O) in column '2' for year 2000 could not be converted to a number"},
      {DataBlock("mean", "mean", {"2000 10 20 30", "2004 14 -24 34"}),
       "At line 6 of file t.txt:data value (-24) in column '2' for year 2004 cannot be less than 0.0"},
      {DataBlock("mean", "mean", {"2000 10 20 30", "2o04 14 24 34"}),
       "At line 6 of file t.txt:data year (2o04) in row 2 must be a non-negative whole number"},
      {DataBlock("mean", "mean", {"-2000 10 20 30"}),
       "At line 6 of file t.txt:data year (-2000) in row 1 must be a non-negative whole number"},
      {DataBlock("mean", "mean", {"2000.5 10 20 30"}),
       "At line 6 of file t.txt:data year (2000.5) in row 1 must be a non-negative whole number"},
      // A table that was never given has no columns at all.
      {{"@age_size growth", "type data", "size_weight unit"},
       "At line 0 of file :data column count (0) must be <year> <ages> for a total of 4 columns"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.message);
    EXPECT_EQ(test.message, BuildError(test.lines, kModel));
  }
}

}  // namespace
}  // namespace korvel
