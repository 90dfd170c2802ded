// Estimate information objects: the normal form of their target name, the estimates they make and point at their
// targets, and their messages.
#include "Estimates/Info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Estimates/EstimatesFixture.h"

namespace korvel {
namespace {

using testing::EstimatesFixture;

// Unlike the other tests, the information object is built by hand here, not from a loaded estimate
// block. Its Validate and BuildEstimates are called directly.
class InfoTest : public EstimatesFixture {
 protected:
  // An information object for the model, given its lines as keyword and values: line i + 1 of "t.txt".
  static std::shared_ptr<estimates::Info> Described(const std::vector<std::vector<std::string>>& lines) {
    // Running with no estimate blocks builds the fixture model, so targets exist to resolve, and
    // it leaves the manager empty.
    Run({});
    auto info = std::make_shared<estimates::Info>();
    info->set_block_type("estimate");
    unsigned number = 0;
    for (const auto& line : lines) {
      // The keyword is dropped to leave the values, so every row needs at least its keyword. Rows
      // are numbered from 1 in "t.txt", which is the line the messages cite.
      std::vector<std::string> values(line.begin() + 1, line.end());
      info->parameters().Add(line[0], values, "t.txt", ++number);
    }
    return info;
  }
};

TEST_F(InfoTest, MakesOneEstimateOfANormalisedTargetAndIsItsCreator) {
  auto info = Described({{"label", "r0"},
                         {"type", "Normal"},
                         {"parameter", "PROCESS[recruitment].R0"},
                         {"lower_bound", "1"},
                         {"upper_bound", "2000"}});
  // Validate runs before BuildEstimates. The estimates are made from what Validate leaves in the
  // parameters.
  info->Validate();
  info->BuildEstimates();

  // Validate rewrote the parameter text: the object type and the estimable are now lower case.
  EXPECT_EQ(std::vector<std::string>{"process[recruitment].r0"}, info->parameters().Get("parameter")->values());
  ASSERT_EQ(1u, Estimates().size());
  const std::shared_ptr<Estimate>& estimate = Estimates()[0];
  EXPECT_EQ(Value("process[recruitment].r0"), estimate->target());
  // The estimate's creator is this same information object.
  EXPECT_EQ(info, estimate->creator());

  // The estimate is found through its creator's parameter text, though its own is empty.
  estimates::Manager& manager = estimates::Manager::Instance();
  EXPECT_TRUE(manager.HasEstimate("process[recruitment].r0"));
  manager.DisableEstimate("process[recruitment].r0");
  EXPECT_EQ(0u, manager.GetEnabledCount());

  // Nothing was copied into it, so validating it stops at its missing values.
  EXPECT_EQ(
      "At line 0 of file  the following required parameters for the block estimate are required but have not been "
      "defined: cv lower_bound mu type upper_bound ",
      FatalMessage([&estimate] { estimate->Validate(); }));
}

// The given index is v(1), yet one estimate is made for each of the five elements, in order.
TEST_F(InfoTest, AnIndexedListMakesOneEstimatePerElementWithItsOwnBounds) {
  auto info = Described({{"label", "shape"},
                         {"type", "uniform"},
                         {"parameter", "selectivity[shape].v(1)"},
                         {"lower_bound", "0"},
                         {"upper_bound", "1"}});
  info->Validate();
  // The bounds bind as single values, so the list for every element is given afterwards.
  info->parameters().Add("lower_bound", {"0.1", "0.2", "0.3", "0.4", "0.5"}, "t.txt", 4);
  // These lines keep the row numbers 4 and 5 of the original bounds.
  info->parameters().Add("upper_bound", {"1", "2", "3", "4", "5"}, "t.txt", 5);
  info->BuildEstimates();

  ASSERT_EQ(5u, Estimates().size());
  // Addresses are compared, so each estimate points into the model's own vector, not at a copy.
  std::vector<adouble>& v = *ObjectsFinder::FindObject("selectivity[shape].v")->GetEstimableVector("v");
  for (unsigned i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(&v[i], Estimates()[i]->target());
    // Estimate i carries only its own element's upper bound, i + 1, as a one-value list.
    EXPECT_EQ(std::vector<std::string>{std::to_string(i + 1)},
              Estimates()[i]->parameters().Get("upper_bound")->values());
  }
}

TEST_F(InfoTest, AnIndexedMapNamesOneEntry) {
  auto info = Described({{"label", "catch"},
                         {"type", "uniform"},
                         {"parameter", "process[fishing].catches(2002)"},
                         {"lower_bound", "0"},
                         {"upper_bound", "100"}});
  info->Validate();
  info->BuildEstimates();
  ASSERT_EQ(1u, Estimates().size());
  // catches maps 2000 to 10 and 2002 to 20, so index 2002 selects the entry 20.
  EXPECT_EQ(20.0, Estimates()[0]->target()->value());
}

struct InfoErrorCase {
  const char* name;
  std::vector<std::vector<std::string>> lines;
  std::string message;
};

// The second case has no parameter row, so the label r0 stands in as the target name and fails the
// format at row 1. The third case shows the name lower-cased in the message before the known
// labels are listed.
TEST_F(InfoTest, Messages) {
  const std::vector<InfoErrorCase> cases = {
      {"equal bounds",
       {{"label", "r0"},
        {"type", "uniform"},
        {"parameter", "process[recruitment].r0"},
        {"lower_bound", "5"},
        {"upper_bound", "5"}},
       "At line 4 of file t.txt: lower_bound: lower_bound cannot be equal to or greater than upper_bound"},
      {"a label that is not a target name, in place of the parameter",
       {{"label", "r0"}, {"type", "uniform"}, {"lower_bound", "1"}, {"upper_bound", "5"}},
       "At line 1 of file t.txt: parameter r0 is not in the correct format. Correct format is "
       "object_type[label].estimable(array index)"},
      {"no such object",
       {{"label", "r0"},
        {"type", "uniform"},
        {"parameter", "Process[nothing].R0"},
        {"lower_bound", "1"},
        {"upper_bound", "5"}},
       "At line 3 of file t.txt: parameter process[nothing].r0 names no process labelled nothing: the process labels "
       "are recruitment, fishing"},
      {"an estimable the object does not have",
       {{"label", "r1"},
        {"type", "uniform"},
        {"parameter", "process[recruitment].R1"},
        {"lower_bound", "1"},
        {"upper_bound", "5"}},
       "At line 3 of file t.txt: parameter: the estimable r1 is not one of process[recruitment]'s estimables "
       "(proportions, r0)"},
      {"one pair of bounds for five elements",
       {{"label", "v"},
        {"type", "uniform"},
        {"parameter", "selectivity[shape].v(2)"},
        {"lower_bound", "0"},
        {"upper_bound", "1"}},
       "At line 4 of file t.txt: lower_bound must have the same number of elements as estimates that will be "
       "created (5)"},
      {"a list without an index has no single value",
       {{"label", "v"},
        {"type", "uniform"},
        {"parameter", "selectivity[shape].v"},
        {"lower_bound", "0"},
        {"upper_bound", "1"}},
       "At line 3 of file t.txt: parameter: parameter selectivity[shape].v does not name a single value. Give the "
       "index of the value to estimate"},
  };
  for (const InfoErrorCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    auto info = Described(test.lines);
    // Both calls run in one lambda, so the message comes from whichever stops first.
    EXPECT_EQ(test.message, FatalMessage([&info] {
                info->Validate();
                info->BuildEstimates();
              }));
    TearDown();
  }
}

}  // namespace
}  // namespace korvel
