// Estimate blocks: which values a block targets, in what order, how each estimate is named and what share of the
// block's lists it gets, and every message a block's targets or counts end the run with.
#include "Estimates/Creators/Creator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Estimates/EstimatesFixture.h"

namespace korvel {
namespace {

using testing::EstimatesFixture;

// Cases inside one TEST_F call SetUp and TearDown around themselves. Each case therefore starts
// from what SetUp gives, not from what the previous case left.
class CreatorTest : public EstimatesFixture {};

// One expected estimate, in the position Estimates() should hold it.
struct Made {
  std::string label;
  std::string parameter;
  // The cases expect these values from the fixture's model: r0 1000, v 0.1 to 0.5, proportions 0.4
  // and 0.6, catches 10 and 20.
  double value;  // of the target, which tells the targets apart
};

// The lines of one block, and the estimates it should make in order. A case with several expected
// estimates also checks their order.
struct TargetCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<Made> made;
};

// Naming rules, as the cases expect them. With a label only, the parameter is the label. A single
// target keeps the block's label. A whole list or map names each estimate by its element, with the
// index in brackets. Listed indexes under a label keep the label's text on each estimate. A
// parameter-only block keeps the parameter's text unchanged on every element.
TEST_F(CreatorTest, TargetsAndNamesOfEachEstimate) {
  // For example, v(4:2) falls from 4 to 2, giving three estimates whose targets hold 0.4, 0.3 and
  // 0.2 in that order, each with the parameter text "selectivity[shape].v(4:2)".
  const std::vector<TargetCase> cases = {
      {"a label only, single value",
       {"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 2000"},
       {{"process[recruitment].r0", "process[recruitment].r0", 1000}}},
      {"a parameter only, single value",
       {"@estimate", "type uniform", "parameter process[recruitment].r0", "lower_bound 1", "upper_bound 2000"},
       {{"process[recruitment].r0", "process[recruitment].r0", 1000}}},
      {"both, single value",
       {"@estimate r0", "type uniform", "parameter process[recruitment].r0", "lower_bound 1", "upper_bound 2000"},
       {{"r0", "process[recruitment].r0", 1000}}},
      {"an index on a single value is ignored",
       {"@estimate process[recruitment].r0(3)", "type uniform", "lower_bound 1", "upper_bound 2000"},
       {{"process[recruitment].r0(3)", "process[recruitment].r0(3)", 1000}}},
      {"one index of a list is one target, named by the block",
       {"@estimate second", "type uniform", "parameter selectivity[shape].v(2)", "lower_bound 0", "upper_bound 1"},
       {{"second", "selectivity[shape].v(2)", 0.2}}},
      {"a label only, every element of a list, numbered from 1",
       {"@estimate selectivity[shape].v", "type uniform", "lower_bound 0 0 0 0 0", "upper_bound 1 1 1 1 1"},
       {{"selectivity[shape].v(1)", "selectivity[shape].v(1)", 0.1},
        {"selectivity[shape].v(2)", "selectivity[shape].v(2)", 0.2},
        {"selectivity[shape].v(3)", "selectivity[shape].v(3)", 0.3},
        {"selectivity[shape].v(4)", "selectivity[shape].v(4)", 0.4},
        {"selectivity[shape].v(5)", "selectivity[shape].v(5)", 0.5}}},
      {"a parameter only keeps its text on every element",
       {"@estimate", "type uniform", "parameter selectivity[shape].v", "lower_bound 0 0 0 0 0",
        "upper_bound 1 1 1 1 1"},
       {{"selectivity[shape].v(1)", "selectivity[shape].v", 0.1},
        {"selectivity[shape].v(2)", "selectivity[shape].v", 0.2},
        {"selectivity[shape].v(3)", "selectivity[shape].v", 0.3},
        {"selectivity[shape].v(4)", "selectivity[shape].v", 0.4},
        {"selectivity[shape].v(5)", "selectivity[shape].v", 0.5}}},
      {"both, every entry of a text-keyed map in its own order",
       {"@estimate proportions", "type uniform", "parameter process[recruitment].proportions", "lower_bound 0 0",
        "upper_bound 1 1"},
       {{"process[recruitment].proportions(male)", "process[recruitment].proportions(male)", 0.4},
        {"process[recruitment].proportions(female)", "process[recruitment].proportions(female)", 0.6}}},
      {"every entry of a year-keyed map in ascending years",
       {"@estimate process[fishing].catches", "type uniform", "lower_bound 0 0", "upper_bound 100 100"},
       {{"process[fishing].catches(2000)", "process[fishing].catches(2000)", 10},
        {"process[fishing].catches(2002)", "process[fishing].catches(2002)", 20}}},
      {"listed map keys keep the block's label, in the listed order",
       {"@estimate process[fishing].catches(2002,2000)", "type uniform", "lower_bound 0 0", "upper_bound 100 100"},
       {{"process[fishing].catches(2002,2000)", "process[fishing].catches(2002)", 20},
        {"process[fishing].catches(2002,2000)", "process[fishing].catches(2000)", 10}}},
      {"a falling range of a list, parameter only",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(4:2)", "lower_bound 0 0 0", "upper_bound 1 1 1"},
       {{"selectivity[shape].v(4)", "selectivity[shape].v(4:2)", 0.4},
        {"selectivity[shape].v(3)", "selectivity[shape].v(4:2)", 0.3},
        {"selectivity[shape].v(2)", "selectivity[shape].v(4:2)", 0.2}}},
      {"capitals in the object type and estimable still find the target",
       {"@estimate", "type uniform", "parameter Selectivity[shape].V(1,3)", "lower_bound 0 0", "upper_bound 1 1"},
       {{"selectivity[shape].v(1)", "Selectivity[shape].V(1,3)", 0.1},
        {"selectivity[shape].v(3)", "Selectivity[shape].V(1,3)", 0.3}}},
  };
  // Every case checks the count, each label and parameter, and each target's value.
  for (const TargetCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    Run(test.lines);
    // Stops the test before Estimates()[i] below reads past what the block made.
    ASSERT_EQ(test.made.size(), Estimates().size());
    for (std::size_t i = 0; i < test.made.size(); ++i) {
      // Adds the element's position to the case name in any failure message.
      SCOPED_TRACE(i);
      EXPECT_EQ(test.made[i].label, Estimates()[i]->label());
      EXPECT_EQ(test.made[i].parameter, Estimates()[i]->parameter());
      // The value is read through target() on the next line, so a null target must stop the test
      // here.
      ASSERT_NE(nullptr, Estimates()[i]->target());
      // The value shows which element was targeted. For listed catches keys both labels are the
      // same text, and only 20 then 10 shows that 2002 came before 2000.
      EXPECT_DOUBLE_EQ(test.made[i].value, Estimates()[i]->target()->value());
    }
    TearDown();
  }
}

// Each list in the block has one entry per target, and the i-th entry of each list must go to the
// i-th estimate. Settings that are not lists must reach every estimate.
TEST_F(CreatorTest, EachEstimatePointsIntoItsObjectAndGetsItsShareOfTheLists) {
  // Three targets, v(1), v(2) and v(3). Each of lower_bound, upper_bound, same, mu and sigma gives
  // three values, one per target.
  Run({"@estimate", "type normal_by_stdev", "parameter selectivity[shape].v(1:3)", "lower_bound 0.01 0.02 0.03",
       "upper_bound 1 2 3", "same a b c", "mu 1 2 3", "sigma 1 1 1", "estimation_phase 2", "mcmc false",
       "transformation log"});
  // With fewer than three estimates the loop below would index past the end, so the test stops
  // here.
  ASSERT_EQ(3u, Estimates().size());
  // The object's own vector. Comparing addresses at the check below shows that each estimate
  // targets the stored value itself, not a copy of it.
  std::vector<adouble>& v = *ObjectsFinder::FindObject("selectivity[shape].v")->GetEstimableVector("v");
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Estimates() keeps the order of the range, so position i is element i + 1 of v.
    const Estimate& estimate = *Estimates()[i];
    // The address of the i-th stored element must be the i-th estimate's target.
    EXPECT_EQ(&v[i], estimate.target());
    // The i-th lower bound is 0.01 (i + 1): 0.01, 0.02 and 0.03.
    EXPECT_DOUBLE_EQ(0.01 * (i + 1), estimate.lower_bound().value());
    // The i-th upper bound is i + 1: 1, 2 and 3.
    EXPECT_DOUBLE_EQ(i + 1.0, estimate.upper_bound().value());
    // char('a' + i) gives "a", "b" and "c". Each estimate's same holds only its own word, as a
    // list of one.
    EXPECT_EQ(std::vector<std::string>{std::string(1, char('a' + i))}, estimate.parameters().Get("same")->values());
    // "mcmc false" is expected on every estimate, not only the first.
    EXPECT_FALSE(estimate.mcmc());
    // "transformation log" is expected on every estimate, so each reports a transformation.
    EXPECT_TRUE(estimate.transformation());
    // Copies keep the block's lines, so the estimate's messages point at the block.
    EXPECT_EQ(6u, estimate.parameters().Get("same")->line_number());
    // Each copy keeps the block's file as its defining file.
    EXPECT_EQ("t.txt", estimate.parameters().defining_file_name());
    EXPECT_EQ(1u, estimate.parameters().defining_line_number());
  }
  // Each estimate has its own mu: 0.5 (x - mu)^2 with x = 0.1, 0.2, 0.3 and mu = 1, 2, 3 is 0.405, 1.62, 3.645.
  EXPECT_NEAR(0.405, Estimates()[0]->GetScore().value(), 1e-12);
  // 0.5 (0.2 - 2)^2 = 0.5 x 3.24 = 1.62.
  EXPECT_NEAR(1.62, Estimates()[1]->GetScore().value(), 1e-12);
  // 0.5 (0.3 - 3)^2 = 0.5 x 7.29 = 3.645.
  EXPECT_NEAR(3.645, Estimates()[2]->GetScore().value(), 1e-12);
}

// A block's lines and the whole fatal message it must end the run with.
struct ErrorCase {
  const char* name;
  std::vector<std::string> lines;
  std::string message;
};

TEST_F(CreatorTest, MessagesOfTargetsAndCounts) {
  const std::vector<ErrorCase> cases = {
      {"neither label nor parameter",
       {"@estimate", "type uniform", "lower_bound 0", "upper_bound 1"},
       "At line 1 of file t.txt: label or parameter have not been defined. Please ensure you define at least one to "
       "indicate the target estimable"},
      {"no such object",
       {"@estimate", "type uniform", "parameter process[nothing].r0", "lower_bound 0", "upper_bound 1"},
       "At line 3 of file t.txt: parameter process[nothing].r0 names no process labelled nothing: the process labels "
       "are recruitment, fishing"},
      {"no such object, named by the label",
       {"@estimate process[nothing].r0", "type uniform", "lower_bound 0", "upper_bound 1"},
       "At line 1 of file t.txt: parameter process[nothing].r0 names no process labelled nothing: the process labels "
       "are recruitment, fishing"},
      {"a label that is not a target name",
       {"@estimate r0", "type uniform", "lower_bound 0", "upper_bound 1"},
       "At line 1 of file t.txt: parameter r0 is not in the correct format. Correct format is "
       "object_type[label].estimable(array index)"},
      {"a range bound that is not a number",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(1:x)", "lower_bound 0", "upper_bound 1"},
       "At line 3 of file t.txt: parameter could be split up to search for indexes because the format was invalid. "
       "Please ensure you are using correct indexes and only the operators , and : (range) are supported"},
      {"a range of three parts",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(1:2:3)", "lower_bound 0", "upper_bound 1"},
       "At line 3 of file t.txt: parameter could be split up to search for indexes because the format was invalid. "
       "Please ensure you are using correct indexes and only the operators , and : (range) are supported"},
      {"a well-formed range too large to expand",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(1:4000000000)", "lower_bound 0", "upper_bound 1"},
       "At line 3 of file t.txt: parameter holds an index range or list that is too large: 1:4000000000 gives more "
       "than 1000000 indexes"},
      {"two bounds for one target",
       {"@estimate process[recruitment].r0", "type uniform", "lower_bound 0 1", "upper_bound 2000"},
       "At line 3 of file t.txt: lower_bound values specified (2) must match number of target estimables (1)"},
      {"four lower bounds for five elements",
       {"@estimate selectivity[shape].v", "type uniform", "lower_bound 0 0 0 0", "upper_bound 1 1 1 1"},
       "At line 3 of file t.txt: lower_bound values specified (4) must match number of target estimables (5)"},
      {"the upper bounds are counted after the lower ones",
       {"@estimate selectivity[shape].v", "type uniform", "lower_bound 0 0 0 0 0", "upper_bound 1"},
       "At line 4 of file t.txt: upper_bound values specified (1) must match number of target estimables (5)"},
      {"four lower bounds for three listed targets, before the upper bounds",
       {"@estimate selectivity[shape].v(1:3)", "type uniform", "lower_bound 0 0 0 0", "upper_bound 1"},
       "At line 3 of file t.txt: lower_bound values specified (4) must match number of target estimables (3)"},
      {"one same for three listed targets",
       {"@estimate selectivity[shape].v(1:3)", "type uniform", "lower_bound 0 0 0", "upper_bound 1 1 1", "same x"},
       "At line 5 of file t.txt: same values specified (1) must match number of target estimables (3)"},
      {"one same for every element",
       {"@estimate process[fishing].catches", "type uniform", "lower_bound 0 0", "upper_bound 1 1", "same x"},
       "At line 5 of file t.txt: same values specified (1) must match number of target estimables (2)"},
      {"a list index that is not a number",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(1,x)", "lower_bound 0 0", "upper_bound 1 1"},
       "At line 3 of file t.txt: parameter index x is not a position: the values of a list are named by their "
       "position, a whole number from 1"},
      {"a year that is not a number",
       {"@estimate", "type uniform", "parameter process[fishing].catches(y)", "lower_bound 0", "upper_bound 1"},
       "At line 3 of file t.txt: parameter index y is not a whole number, as the keys of this map are"},
      {"index 0 of a list",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(0,1)", "lower_bound 0 0", "upper_bound 1 1"},
       "At line 3 of file t.txt: parameter index 0 is out of range 1-5"},
      {"a single index beyond the list",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(6)", "lower_bound 0", "upper_bound 1"},
       "At line 3 of file t.txt: parameter index 6 is out of range 1-5"},
      {"a year without a value",
       {"@estimate", "type uniform", "parameter process[fishing].catches(2000,2001)", "lower_bound 0 0",
        "upper_bound 1 1"},
       "At line 3 of file t.txt: parameter index 2001 is no key of catches, whose keys are 2000, 2002"},
      {"a category without a value",
       {"@estimate", "type uniform", "parameter process[recruitment].proportions(juvenile)", "lower_bound 0",
        "upper_bound 1"},
       "At line 3 of file t.txt: parameter index juvenile is no key of proportions, whose keys are male, female"},
      {"a prior list shorter than the targets, before any estimate is made",
       {"@estimate selectivity[shape].v(1:3)", "type normal", "lower_bound 0 0 0", "upper_bound 1 1 1", "mu 1",
        "cv 1 1 1"},
       "At line 5 of file t.txt: mu values specified (1) are fewer than the number of target estimables (3)"},
      {"the second of two prior lists short, for every element",
       {"@estimate selectivity[shape].v", "type beta", "lower_bound 0 0 0 0 0", "upper_bound 1 1 1 1 1",
        "mu 0.5 0.5 0.5 0.5 0.5", "sigma 0.1 0.1 0.1 0.1", "a 0 0 0 0 0", "b 1 1 1 1 1"},
       "At line 6 of file t.txt: sigma values specified (4) are fewer than the number of target estimables (5)"},
      {"a value estimated by an earlier block",
       {"@estimate r0", "type uniform", "parameter process[recruitment].r0", "lower_bound 1", "upper_bound 2000",
        "@estimate", "type uniform", "parameter Process[recruitment].R0", "lower_bound 1", "upper_bound 2000"},
       "At line 8 of file t.txt: parameter: process[recruitment].r0 is already estimated by the estimate block at "
       "line 1 of file t.txt. A value can be estimated by one estimate only"},
      {"an element of a list that an earlier block estimates with the rest",
       {"@estimate selectivity[shape].v", "type uniform", "lower_bound 0 0 0 0 0", "upper_bound 1 1 1 1 1",
        "@estimate selectivity[shape].v(4)", "type uniform", "lower_bound 0", "upper_bound 1"},
       "At line 5 of file t.txt: parameter: selectivity[shape].v(4) is already estimated by the estimate block at "
       "line 1 of file t.txt. A value can be estimated by one estimate only"},
      {"one element listed twice in one block",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(2,2)", "lower_bound 0 0", "upper_bound 1 1"},
       "At line 3 of file t.txt: parameter: selectivity[shape].v(2) is already estimated by the estimate block at "
       "line 1 of file t.txt. A value can be estimated by one estimate only"},
      {"an index left open",
       {"@estimate", "type uniform", "parameter selectivity[shape].v(1:3", "lower_bound 0 0 0", "upper_bound 1 1 1"},
       "At line 3 of file t.txt: parameter selectivity[shape].v(1:3 is not in the correct format. Correct format is "
       "object_type[label].estimable(array index)"},
      {"a missing prior list",
       {"@estimate process[recruitment].r0", "type lognormal", "lower_bound 0", "upper_bound 1", "mu 1"},
       "At line 1 of file t.txt the following parameters are required but have not been defined: cv "},
      // The label stands for the parameter, so the message points at the header line.
      {"an estimable the object does not have",
       {"@estimate process[recruitment].r1", "type uniform", "lower_bound 0", "upper_bound 1"},
       "At line 1 of file t.txt: parameter: the estimable r1 is not one of process[recruitment]'s estimables "
       "(proportions, r0)"},
      // Every estimate a block makes is held to the range of its value (the catches: 0 or more), whichever way the
      // block names its targets, and is refused at the bound that leaves it, naming its own value.
      {"every entry of a map, one lower bound below the range",
       {"@estimate process[fishing].catches", "type uniform", "lower_bound 0 -1", "upper_bound 100 100"},
       "At line 3 of file t.txt: lower_bound (-1) of the estimate of process[fishing].catches(2002) cannot be less "
       "than 0.0"},
      {"listed entries of a map, one lower bound below the range",
       {"@estimate process[fishing].catches(2000,2002)", "type uniform", "lower_bound 0 -1", "upper_bound 100 100"},
       "At line 3 of file t.txt: lower_bound (-1) of the estimate of process[fishing].catches(2002) cannot be less "
       "than 0.0"},
      {"one entry of a map, its lower bound below the range",
       {"@estimate process[fishing].catches(2000)", "type uniform", "lower_bound -1", "upper_bound 100"},
       "At line 3 of file t.txt: lower_bound (-1) of the estimate of process[fishing].catches(2000) cannot be less "
       "than 0.0"},
      {"an indexed estimable the object does not have",
       {"@estimate", "type uniform", "parameter Process[fishing].Catch(2000:2001)", "lower_bound 0 0",
        "upper_bound 1 1"},
       "At line 3 of file t.txt: parameter: the estimable catch is not one of process[fishing]'s estimables "
       "(catches, u_max)"},
  };
  // The same steps run for every case, starting again from SetUp.
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    // The block is loaded with the model outside FatalMessage. The expected message is therefore
    // the one ValidateAndBuild gives, not one from loading.
    LoadWithModel(test.lines);
    // Only ValidateAndBuild runs inside FatalMessage, and its returned message must match the
    // case's text exactly.
    EXPECT_EQ(test.message, FatalMessage([] { ValidateAndBuild(); }));
    TearDown();
  }
}

// Each block names an index past the fifth element of v. The check must name that index, not a
// count mismatch it also causes, and must leave no estimate made.
TEST_F(CreatorTest, AListedIndexPastTheEndIsRefusedBeforeTheCountsAndBeforeAnyTargetIsMade) {
  // Every index is found first: an index past the end is why a count of bounds written for the list meant would
  // not match, so it is named, and no estimate is left half made.
  const std::vector<std::vector<std::string>> blocks = {
      {"@estimate", "type uniform", "parameter selectivity[shape].v(2,9,3)", "lower_bound 0 0 0", "upper_bound 1 1 1"},
      {"@estimate", "type uniform", "parameter selectivity[shape].v(2:6)", "lower_bound 0 0 0 0",
       "upper_bound 1 1 1 1"},
      {"@estimate", "type uniform", "parameter selectivity[shape].v(6)", "lower_bound 0 0", "upper_bound 1 1"},
  };
  // The index each block must name. In 2,9,3 it is 9. In 2:6 it is 6, the first past 5, even
  // though four bounds would also miscount against a range of five. In the single index 6 it is 6,
  // with two bounds written for one target.
  const char* const indexes[] = {"9", "6", "6"};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Names the case by its parameter line, the third line of the block.
    SCOPED_TRACE(blocks[i][2]);
    SetUp();
    // The block is loaded with the model, so that only the checks of ValidateAndBuild run below.
    LoadWithModel(blocks[i]);
    // The message must name the index and the list's range 1-5, not a count of bounds.
    EXPECT_EQ(std::string("At line 3 of file t.txt: parameter index ") + indexes[i] + " is out of range 1-5",
              FatalMessage([] { ValidateAndBuild(); }));
    // Nothing is made before the refusal, so no half-made estimate stays behind.
    EXPECT_EQ(0u, Estimates().size());
    // Clears this block's state before the next block is loaded.
    TearDown();
  }
}

}  // namespace
}  // namespace korvel
