// Estimate values read from a file as the estimate_value report writes it: each row set into the estimates it
// names, estimates of one shared name taken in order, the report's own lines passed over, a value on a bound that
// comes back just beyond it taken as the bound, and the located error of every fault.
#include "Estimates/ValueFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "EstimatesFixture.h"
#include "ScratchDirectory.h"

namespace korvel {
namespace {

class ValueFileTest : public testing::EstimatesFixture {
 protected:
  // r0 searched on its logarithm within 5 to 8 (148.4 to 2981 fish); the five values of the selectivity's list
  // within 0 and 1, all five named selectivity[shape].v; the logistic a50 within 1 and 10.
  static void RunEstimates() {
    Run({"@estimate process[recruitment].r0", "type uniform", "transformation log", "lower_bound 5", "upper_bound 8",
         "@estimate", "type uniform", "parameter selectivity[shape].v", "lower_bound 0 0 0 0 0",
         "upper_bound 1 1 1 1 1", "@estimate selectivity[logistic].a50", "type uniform", "lower_bound 1",
         "upper_bound 10"});
  }

  // A file in a folder of this test's own, which goes with the test: the same test may run twice at once.
  std::string FileName() const { return scratch_.File("values.txt"); }
  // The lines written to that file.
  std::string Write(const std::vector<std::string>& lines) const {
    const std::string name = FileName();
    std::ofstream file(name);
    for (const std::string& line : lines) file << line << "\n";
    return name;
  }

  static double ValueOf(const std::string& name) { return Value(name)->value(); }

 private:
  testsupport::ScratchDirectory scratch_;
};

TEST_F(ValueFileTest, EachRowSetsTheEstimatesItNamesAndTheOthersKeepTheirValues) {
  RunEstimates();
  // As the report writes it to standard output: its label, the names, the rows ending in a blank, and "*end".
  const std::string file = Write({"[values]", "selectivity[shape].v Process[recruitment].R0 selectivity[shape].v ",
                                  "0.7 1000 0.8 ", "", "0.25 2000.5 0.5\r", "*end"});
  estimates::ValueFile values;
  values.Load(file);
  ASSERT_EQ(2u, values.row_count());

  values.Apply(0);
  EXPECT_EQ(1000.0, ValueOf("process[recruitment].r0"));
  // The list's estimates share one name, so its first column is the first of them and its second the second.
  EXPECT_EQ(0.7, ValueOf("selectivity[shape].v(0)"));
  EXPECT_EQ(0.8, ValueOf("selectivity[shape].v(1)"));
  EXPECT_EQ(0.3, ValueOf("selectivity[shape].v(2)"));
  EXPECT_EQ(3.0, ValueOf("selectivity[logistic].a50"));

  values.Apply(1);
  EXPECT_EQ(2000.5, ValueOf("process[recruitment].r0"));
  EXPECT_EQ(0.25, ValueOf("selectivity[shape].v(0)"));
  EXPECT_EQ(0.5, ValueOf("selectivity[shape].v(1)"));
  EXPECT_EQ(3.0, ValueOf("selectivity[logistic].a50"));
}

TEST_F(ValueFileTest, AValueRoundedToSixDigitsJustBeyondABoundIsTheBound) {
  RunEstimates();
  // r0 = e^8 = 2980.957987, in a file written with six significant digits 2980.96, whose logarithm 8.0000007 lies
  // above the bound 8.
  estimates::ValueFile values;
  values.Load(Write({"process[recruitment].r0", "2980.96"}));
  values.Apply(0);
  EXPECT_DOUBLE_EQ(std::exp(8.0), ValueOf("process[recruitment].r0"));
}

TEST_F(ValueFileTest, AWholeValueOnATransformedBoundIsTheBoundToTheBit) {
  // a50 searched on its reciprocal within 0.2 and 0.41: at the upper bound a50 is the double nearest 1 / 0.41,
  // 2.4390243902439024, whose reciprocal is 0.41000000000000003, one step of the last bit above the bound.
  Run({"@estimate selectivity[logistic].a50", "type uniform", "transformation inverse", "lower_bound 0.2",
       "upper_bound 0.41"});
  estimates::ValueFile values;
  values.Load(Write({"selectivity[logistic].a50", "2.4390243902439024"}));
  values.Apply(0);
  EXPECT_EQ(1.0 / 0.41, ValueOf("selectivity[logistic].a50"));
}

TEST_F(ValueFileTest, AByteOrderMarkAndLoneCarriageReturnsAreReadAsText) {
  RunEstimates();
  const std::string name = FileName();
  std::ofstream(name, std::ios::binary) << "\xEF\xBB\xBFselectivity[logistic].a50\r2\r";
  estimates::ValueFile values;
  values.Load(name);
  ASSERT_EQ(1u, values.row_count());
  values.Apply(0);
  EXPECT_EQ(2.0, ValueOf("selectivity[logistic].a50"));

  // Each carriage return counts one line.
  std::ofstream(name, std::ios::binary) << "\xEF\xBB\xBFselectivity[logistic].a50\r\rtwo\r";
  EXPECT_EQ("At line 3 of file " + name + ": the value two of selectivity[logistic].a50 is not a number",
            FatalMessage([&] { estimates::ValueFile().Load(name); }));
}

struct ErrorCase {
  std::vector<std::string> lines;
  std::string message;
};

TEST_F(ValueFileTest, EveryFaultNamesTheFileAndTheLine) {
  RunEstimates();
  const std::string name = FileName();
  const std::string at = "At line 2 of file " + name + ": ";
  const std::vector<ErrorCase> cases = {
      {{}, "The estimate value file " + name + " (-i) holds no line of estimate names"},
      {{"[values]", "", "*end"}, "The estimate value file " + name + " (-i) holds no line of estimate names"},
      {{"[values]", "selectivity[logistic].a50", "*end"},
       "The estimate value file " + name + " (-i) holds no row of values after its names at line 2"},
      {{"", "selectivity[logistic].ato95", "2"},
       at + "selectivity[logistic].ato95 is not the parameter of an enabled estimate"},
      {{"", "total_score", "2"}, at + "total_score is not the parameter of an enabled estimate"},
      {{"", "selectivity[logistic].a50 selectivity[logistic].a50", "2 3"},
       at + "selectivity[logistic].a50 is named more often than there are enabled estimates of that name (1)"},
      {{"selectivity[logistic].a50 process[recruitment].r0", "2 200", "2"},
       "At line 3 of file " + name +
           ": the number of values in the row (1) differs from the number of estimates that line 1 "
           "names (2)"},
      {{"selectivity[logistic].a50", "2", "2 3"},
       "At line 3 of file " + name +
           ": the number of values in the row (2) differs from the number of estimates that line 1 "
           "names (1)"},
      {{"", "selectivity[logistic].a50", "", "two"},
       "At line 4 of file " + name + ": the value two of selectivity[logistic].a50 is not a number"},
      {{"selectivity[logistic].a50", "2(a)"}, at + "the value 2(a) of selectivity[logistic].a50 is not a number"},
      {{"selectivity[logistic].a50", "inf"}, at + "the value inf of selectivity[logistic].a50 is not finite"},
      {{"selectivity[logistic].a50", "nan"}, at + "the value nan of selectivity[logistic].a50 is not finite"},
      {{"selectivity[logistic].a50", "1e999"}, at + "the value 1e999 of selectivity[logistic].a50 is not finite"},
      {{"selectivity[logistic].a50", "10.5"},
       at + "the value 10.5 of selectivity[logistic].a50 lies outside the bounds of its estimate (1 to 10)"},
      // r0's bounds are on the log scale: ln 100 = 4.60517 is below 5.
      {{"process[recruitment].r0", "100"},
       at + "the value 100 of process[recruitment].r0 is 4.60517 on the log scale its estimate's bounds are given on, "
            "outside them (5 to 8)"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.message);
    Write(test.lines);
    EXPECT_EQ(test.message, FatalMessage([&] { estimates::ValueFile().Load(name); }));
  }

  EXPECT_EQ("The estimate value file " + ::testing::TempDir() +
                "no_such_file (-i) could not be opened. Does this "
                "file exist?",
            FatalMessage([&] { estimates::ValueFile().Load(::testing::TempDir() + "no_such_file"); }));
  EXPECT_EQ("The estimate value file " + ::testing::TempDir() + " (-i) is not a regular file",
            FatalMessage([&] { estimates::ValueFile().Load(::testing::TempDir()); }));
}

}  // namespace
}  // namespace korvel
