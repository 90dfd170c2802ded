// The loader on lines fed to it directly: blocks, type lines, parameters, tables, ";" and every located error.
#include "ConfigurationLoader/Loader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LoaderTestObjects.h"
#include "Model/Model.h"
#include "ModelFixture.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace configuration {
namespace {

using testing::Created;
using testing::TestObject;
using Values = std::vector<std::string>;

// What a refused line of a block may be, and the keywords of the test objects, as the messages give them.
const std::string kStray =
    ". A line of another block falls into this one when that block's @ line is missing or commented out";
const std::string kTestKeywords =
    ". Its keywords are child, label, other, parameter, type, values; its tables are data";

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Model::Instance()->parameters().Clear();
    testing::UseTestObjects(loader_, created_);
  }
  void TearDown() override { Model::Instance()->parameters().Clear(); }

  void Reset() {
    created_.clear();
    loader_ = Loader();
    testing::UseTestObjects(loader_, created_);
    Model::Instance()->parameters().Clear();
  }
  // Feeds the lines as lines 1, 2, ... of "t.txt" and parses them.
  void Load(const std::vector<std::string>& lines) {
    unsigned number = 0;
    for (const std::string& text : lines) loader_.AddFileLine(FileLine{"t.txt", ++number, text});
    loader_.ParseFileLines();
  }
  std::string LoadError(const std::vector<std::string>& lines) {
    try {
      Load(lines);
    } catch (const utilities::FatalError& error) {
      return error.what();
    }
    return "no error";
  }
  TestObject& object(std::size_t index) { return *created_.at(index).object; }

  Loader loader_;
  std::vector<Created> created_;
};

TEST_F(LoaderTest, AddFileLineNormalisesWhitespace) {
  loader_.AddFileLine(FileLine{"t.txt", 7, "\t values  1\t\t2 \r"});
  ASSERT_EQ(1u, loader_.file_lines().size());
  EXPECT_EQ("values 1 2", loader_.file_lines()[0].line_);
  EXPECT_EQ(7u, loader_.file_lines()[0].line_number_);
}

TEST_F(LoaderTest, BlocksBecomeObjectsWithTheirParameters) {
  Load({"@test First", "type Constant", "Values A b", "", "other", "parameter", "@Test", "values 1:3", "@model",
        "Start_Year 1990"});
  ASSERT_EQ(2u, created_.size());
  EXPECT_EQ("test", created_[0].block_type);
  EXPECT_EQ("constant", created_[0].sub_type);
  EXPECT_EQ("test", object(0).block_type());
  EXPECT_EQ("t.txt", object(0).parameters().defining_file_name());
  EXPECT_EQ(1u, object(0).parameters().defining_line_number());
  EXPECT_EQ(Values({"First"}), object(0).Values("label"));
  EXPECT_EQ(1u, object(0).parameters().Get("label")->line_number());
  // The type line is also stored as a parameter, as written.
  EXPECT_EQ(Values({"Constant"}), object(0).Values("type"));
  EXPECT_EQ(Values({"A", "b"}), object(0).Values("values"));
  EXPECT_EQ(3u, object(0).parameters().Get("values")->line_number());
  // A name alone gives one empty value; "parameter" alone gives none.
  EXPECT_EQ(Values({""}), object(0).Values("other"));
  EXPECT_EQ(Values({}), object(0).Values("parameter"));

  EXPECT_EQ("", created_[1].sub_type);
  EXPECT_TRUE(object(1).Values("label").empty());
  EXPECT_EQ(Values({"1", "2", "3"}), object(1).Values("values"));
  EXPECT_EQ(Values({"1990"}), Model::Instance()->parameters().Get("start_year")->values());
  EXPECT_EQ("model", Model::Instance()->block_type());
}

TEST_F(LoaderTest, TypeLines) {
  // Not a type line in capitals: the sub-type stays empty, the value is still stored.
  Load({"@test", "TYPE Basic"});
  EXPECT_EQ("", created_.at(0).sub_type);
  EXPECT_EQ(Values({"Basic"}), object(0).Values("type"));

  // The last type line gives the sub-type, and the second one is then a repeated parameter.
  Reset();
  EXPECT_EQ(
      "At line 3 of t.txt: Parameter 'type' for object test was already specified at line 2 of t.txt, in the "
      "@test block that begins at line 1 of t.txt" +
          kStray,
      LoadError({"@test", "type first", "type second"}));
  EXPECT_EQ("second", created_.at(0).sub_type);
}

TEST_F(LoaderTest, SemicolonsSplitLinesOutsideBrackets) {
  Load({"@test;values 1;other 2", "child [type=a;values=3];parameter p;"});
  ASSERT_EQ(2u, created_.size());
  EXPECT_EQ(Values({"1"}), object(0).Values("values"));
  EXPECT_EQ(Values({"2"}), object(0).Values("other"));
  EXPECT_EQ(Values({"test.1"}), object(0).Values("child"));
  EXPECT_EQ(Values({"p"}), object(0).Values("parameter"));
  EXPECT_EQ(2u, object(0).parameters().Get("parameter")->line_number());
  EXPECT_EQ(Values({"3"}), object(1).Values("values"));

  // With a space after ";" the next piece starts with an empty name.
  Reset();
  EXPECT_EQ("At line 2 of t.txt: Parameter '' is not supported by the @test block that begins at line 1 of t.txt" +
                kTestKeywords + kStray,
            LoadError({"@test", "values 1; other 2"}));
}

TEST_F(LoaderTest, Tables) {
  Load({"@test", "TABLE Data", "Year Value", "1990 A", "1991 b", "end_table", "values x"});
  const parameters::Table& table = object(0).data();
  EXPECT_EQ(Values({"Year", "Value"}), table.columns());
  ASSERT_EQ(2u, table.data().size());
  EXPECT_EQ(Values({"1990", "A"}), table.data()[0]);
  EXPECT_EQ(Values({"1991", "b"}), table.data()[1]);
  EXPECT_EQ(2u, table.line_number());
  EXPECT_EQ("t.txt", table.file_name());
  EXPECT_EQ(Values({"x"}), object(0).Values("values"));

  // An "end_table" right after "table" is the column names; the table closes at the next one.
  Reset();
  Load({"@test", "table data", "end_table", "values", "end_table", "other 2"});
  EXPECT_EQ(Values({"end_table"}), object(0).data().columns());
  EXPECT_EQ(std::vector<Values>({{"values"}}), object(0).data().data());
  EXPECT_EQ(Values({"2"}), object(0).Values("other"));
  EXPECT_TRUE(object(0).Values("values").empty());
}

TEST_F(LoaderTest, LocatedErrors) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"@test a b"},
       "At line 1 of t.txt: The block's label cannot have a space or tab in it. Please use alphanumeric "
       "characters and underscores only"},
      // The header is checked before the type lines.
      {{"@test a b", "type x y"},
       "At line 1 of t.txt: The block's label cannot have a space or tab in it. Please use alphanumeric "
       "characters and underscores only"},
      {{"@test", "values 1", "type x y"}, "At line 3 of t.txt: No valid value was specified as the type"},
      {{"@model main"}, "At line 1 of t.txt: The block @model does not support having a label"},
      {{"@test", "values 1:x"},
       "At line 2 of t.txt: Line could not be processed properly for operators(+ , -). Please check the format "
       "of your line"},
      {{"@test", "table"},
       "At line 2 of t.txt: table parameter requires a valid label. Please use alphanumeric characters and "
       "underscores only"},
      {{"@test", "table data extra"},
       "At line 2 of t.txt: table parameter requires a valid label. Please use alphanumeric characters and "
       "underscores only"},
      {{"@test", "table Catch"}, "At line 2 of t.txt: Table 'catch' is not supported"},
      {{"@test", "table data", "year value", "1990 1", "1991"},
       "At line 5 of t.txt: Table data does not contain the correct number of columns. Expected (2) : Actual (1)"},
      {{"@test", "table data", "year value", "end_table now"},
       "At line 4 of t.txt: end_table cannot contain any extra values"},
      {{"@test", "table data", "a", "end_table", "table data"},
       "At line 5 of t.txt: Table 'data' for object test was already specified at line 2 of t.txt"},
      // A refused line names the block it fell into, which it may not belong to.
      {{"@test", "unknown 1"},
       "At line 2 of t.txt: Parameter 'unknown' is not supported by the @test block that begins at line 1 of t.txt" +
           kTestKeywords + kStray},
      {{"@test", "values 1", "Values 2"},
       "At line 3 of t.txt: Parameter 'values' for object test was already specified at line 2 of t.txt, in the "
       "@test block that begins at line 1 of t.txt" +
           kStray},
      {{"@test one", "label two"},
       "At line 2 of t.txt: Parameter 'label' for object test was already specified at line 1 of t.txt, in the "
       "@test block one that begins at line 1 of t.txt" +
           kStray},
      // The single model is filled by every @model block.
      {{"@model", "start_year 1990", "@model", "final_year 2000", "start_year 1991"},
       "At line 5 of t.txt: Parameter 'start_year' for object model was already specified at line 2 of t.txt, in the "
       "@model block that begins at line 3 of t.txt" +
           kStray},
  };
  for (const Case& test : cases) {
    Reset();
    EXPECT_EQ(test.message, LoadError(test.lines)) << "first line: " << test.lines[0];
  }
}

// A block that makes no object names what was written, as written, and what may be written there instead.
TEST_F(LoaderTest, ABlockThatMakesNoObjectNamesWhatWasWrittenAndWhatMayBe) {
  const std::string kinds_of_selectivity =
      "all_values, all_values_bounded, constant, double_exponential, double_normal, increasing, inverse_logistic, "
      "knife_edge, logistic, logistic_producing";
  const std::pair<std::vector<std::string>, std::string> sub_type_cases[] = {
      {{"@selectivity fishery", "type logistc"},
       "At line 2 of t.txt: Type logistc is invalid for the @selectivity block fishery that begins at line 1 of t.txt. "
       "The sub-types of selectivity are " +
           kinds_of_selectivity},
      {{"@Recruitment r", "a 1", "type BH"},
       "At line 3 of t.txt: Type BH is invalid for the @recruitment block r that begins at line 1 of t.txt. The "
       "sub-types of recruitment are beverton_holt, constant"},
      // Where a kind keyword alone is a kind, a block without a type line is one; another type is not.
      {{"@maturation m", "type fast"},
       "At line 2 of t.txt: Type fast is invalid for the @maturation block m that begins at line 1 of t.txt. The "
       "sub-types of maturation are (no type line), rate"},
      // The type of another kind of block is most likely a line of that block that fell into this one. A type that
      // more kinds take names them all; one of an inline block stands on its header's line.
      {{"@catchability q", "q 0.2", "", "type logistic", "a50 6"},
       "At line 4 of t.txt: Type logistic is invalid for the @catchability block q that begins at line 1 of t.txt. "
       "The sub-types of catchability are (no type line), free. logistic is a type of @selectivity blocks" +
           kStray},
      {{"@mortality m", "type constant"},
       "At line 2 of t.txt: Type constant is invalid for the @mortality block m that begins at line 1 of t.txt. The "
       "sub-types of mortality are constant_rate, event, event_biomass. constant is a type of @recruitment, "
       "@project or @selectivity blocks" +
           kStray},
      {{"@test o", "child [type=a]", "selectivities one=[type=ageing]"},
       "At line 3 of t.txt: Type ageing is invalid for the @selectivities block o.one that begins at line 3 of t.txt. "
       "The sub-types of selectivities are " +
           kinds_of_selectivity + ". ageing is a type of @process blocks"},
      {{"@selectivity fishery", "a50 6"},
       "At line 1 of t.txt: The @selectivity block needs a type line. The sub-types of selectivity are " +
           kinds_of_selectivity},
  };
  for (const auto& test : sub_type_cases) {
    Reset();
    EXPECT_EQ(test.second, LoadError(test.first)) << "first line: " << test.first[0];
  }

  const std::string object_types = "The object types are additional_prior, age_size, age_sizes, ageing, assert, ";
  const std::string last_object_types = ", time_step, time_steps; -q all prints the keywords of every one";
  const std::pair<std::vector<std::string>, std::string> block_type_cases[] = {
      {{"@Survey one", "type biomass"}, "At line 1 of t.txt: Block @Survey is invalid. "},
      // The lines before the first "@" belong to no block, even where the first word would name a block type.
      {{"start_year 1990", "@test"},
       "At line 1 of t.txt: The line 'start_year 1990' comes before the first block. A block begins with a line of @ "
       "and its object type (@model, say), and the lines after it up to the next block belong to it. "},
      {{"xmodel", "start_year 1990"}, "At line 1 of t.txt: The line 'xmodel' comes before the first block. "},
      {{";values 1"}, "At line 1 of t.txt: The line 'values 1' comes before the first block. "},
  };
  for (const auto& test : block_type_cases) {
    Reset();
    const std::string message = LoadError(test.first);
    EXPECT_EQ(0u, message.find(test.second)) << message;
    EXPECT_NE(std::string::npos, message.find(object_types)) << message;
    EXPECT_EQ(message.size() - last_object_types.size(), message.rfind(last_object_types)) << message;
  }
}

TEST_F(LoaderTest, NoTextAtAllIsACodingError) {
  try {
    Load({"", ""});
    FAIL() << "no error";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("block.size() == 0", std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("A coding error"));
    EXPECT_NE(std::string::npos, error.block().find("Source: source/ConfigurationLoader/Loader:ParseBlock"));
  }
}

TEST_F(LoaderTest, ErrorsNameTheLoaderAndTheReportingFunction) {
  try {
    Load({"@test", "unknown 1"});
    FAIL() << "no error";
  } catch (const utilities::FatalError& error) {
    EXPECT_NE(std::string::npos, error.block().find("[ERROR] - An error has been encountered"));
    EXPECT_NE(std::string::npos, error.block().find("Source: source/ConfigurationLoader/Loader:ParseBlock (Line: "));
  }
}

TEST_F(LoaderTest, InlineDefinitionsCreateObjectsAndLeaveTheirLabels) {
  Load({"@test parent", "values 1", "child one=[type=Constant; values=1 2] [type=b;values=x] two=[type=c]"});
  ASSERT_EQ(4u, created_.size());
  // The enclosing object first, then the definitions from left to right.
  EXPECT_EQ(Values({"parent.one", "parent.1", "parent.two"}), object(0).Values("child"));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"parent.one", "constant"}, {"parent.1", "b"}, {"parent.two", "c"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ("child", created_[i + 1].block_type);
    EXPECT_EQ(Values({expected[i].first}), object(i + 1).Values("label"));
    EXPECT_EQ(expected[i].second, created_[i + 1].sub_type);
    EXPECT_EQ(3u, object(i + 1).parameters().defining_line_number());
  }
  EXPECT_EQ(Values({"1", "2"}), object(1).Values("values"));
  EXPECT_EQ(3u, object(1).parameters().Get("values")->line_number());
  EXPECT_EQ(Values({"x"}), object(2).Values("values"));
}

TEST_F(LoaderTest, InlineLabelsComeFromTheBlockAndCountThroughIt) {
  // Without a label the block type is the parent label; the same definition twice makes two objects, and a later
  // line numbers on from the earlier ones, so that no two unkeyed definitions of a block share a label.
  Load({"@test", "child [type=a] [type=a]", "other [type=b]", "@test second", "child [type=c]"});
  ASSERT_EQ(6u, created_.size());
  EXPECT_EQ(Values({"test.1", "test.2"}), object(0).Values("child"));
  EXPECT_EQ(Values({"test.3"}), object(0).Values("other"));
  EXPECT_EQ(Values({"test.1"}), object(1).Values("label"));
  EXPECT_EQ(Values({"test.2"}), object(2).Values("label"));
  EXPECT_EQ(Values({"test.3"}), object(3).Values("label"));
  EXPECT_EQ("other", created_[3].block_type);
  // Every block counts from 1.
  EXPECT_EQ(Values({"second.1"}), object(4).Values("child"));
}

// Labels through the real families, whose managers each test empties.
using BlockLabelTest = korvel::testing::ModelFixture;

TEST_F(BlockLabelTest, ALabelNamesOneBlockOfItsFamily) {
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::string share = ". Two blocks of one kind cannot share a label";
  const std::vector<Case> cases = {
      {{"@selectivity fishery", "type constant", "c 1", "@selectivity fishery", "type constant", "c 2"},
       "At line 4 of t.txt: Label 'fishery' was already given to the @selectivity block at line 1 of t.txt" + share},
      // The keywords of one family share its labels: a plural, and the process kinds with "process".
      {{"@selectivity fishery", "type constant", "@selectivities fishery", "type constant"},
       "At line 3 of t.txt: Label 'fishery' was already given to the @selectivity block at line 1 of t.txt" + share},
      {{"@ageing ageing", "@process ageing", "type ageing"},
       "At line 2 of t.txt: Label 'ageing' was already given to the @ageing block at line 1 of t.txt" + share},
      // An inline definition gives its family its label as a block would, at the line that holds it.
      {{"@derived_quantity ssb", "type biomass", "selectivities one=[type=constant; c=1]", "@selectivity ssb.one",
        "type constant"},
       "At line 4 of t.txt: Label 'ssb.one' was already given to the @selectivities block at line 3 of t.txt" + share},
      // Other families, another letter case and blocks without a label do not share a label; the labels of estimates
      // name the values they estimate, which the estimates check themselves.
      {{"@selectivity fishery", "type constant", "@catchability fishery", "@selectivity Fishery", "type constant",
        "@estimate", "type uniform", "@estimate", "type uniform", "@estimate q", "type uniform", "@estimate q",
        "type uniform", "@model", "@model"},
       "no error"},
  };
  for (const Case& test : cases) {
    Clear();
    EXPECT_EQ(test.message, FatalMessage([&] { Load(test.lines); })) << test.lines[0];
  }
}

TEST_F(LoaderTest, BracketsWithoutEqualsDefineNothing) {
  Load({"@test", "values x[1] y", "parameter process[one].r", "child k=[]"});
  // The keyed definition with empty brackets still makes an object, with an empty sub-type.
  ASSERT_EQ(2u, created_.size());
  EXPECT_EQ(Values({"x[1]", "y"}), object(0).Values("values"));
  EXPECT_EQ(Values({"process[one].r"}), object(0).Values("parameter"));
  EXPECT_EQ(Values({"test.k"}), object(0).Values("child"));
  EXPECT_EQ("", created_[1].sub_type);
}

TEST_F(LoaderTest, InlineDefinitionErrors) {
  struct Case {
    std::string line;
    std::string message;
  };
  const std::string either = "This line contains either a [ or a ] but not both. This line is not in a valid format";
  const std::string stray =
      "This line contains a ] that no [ opens. An inline definition is written between a [ and the ] that follows "
      "it: remove the stray ], or put its [ before it";
  const std::vector<Case> cases = {
      {"child [type=a", "At line 3 of t.txt: " + either},
      {"child ]", "At line 3 of t.txt: " + either},
      {"child [type=a] [", "At line 3 of t.txt: " + either},
      // Definitions do not nest: the inner "[" is left without its "]".
      {"child [type=a; values=[x] y", "At line 3 of t.txt: " + either},
      {"c[type=a] x", "At line 3 of t.txt: You cannot start the line with an inline definition [ operator"},
      {"child[type=a]",
       "At line 3 of t.txt: This line contains no space characters so we cannot determine the label for the "
       "inline definition"},
      // An inline block's lines stand on its header's line, where no header can be missing.
      {"child [type=a; unknown=3]",
       "At line 3 of t.txt: Parameter 'unknown' is not supported by the @child block test.1 that begins at line 3 of "
       "t.txt" +
           kTestKeywords},
      // A "]" before its "[", at the start of the line or after a definition.
      {"values ] [", "At line 3 of t.txt: " + stray},
      {"selectivities fish]ery[x fishery", "At line 3 of t.txt: " + stray},
      {"child [type=a] ] [", "At line 3 of t.txt: " + stray},
      {"ab=[type=a] c",
       "At line 3 of t.txt: The inline definition ab=[ has no keyword before it. Write the line's keyword, a space, "
       "then ab=[...]"},
  };
  for (const Case& test : cases) {
    Reset();
    EXPECT_EQ(test.message, LoadError({"@test", "values 1", test.line})) << test.line;
  }
}

TEST_F(LoaderTest, OperatorsGlueExpandRangesAndCategoryLists) {
  struct Case {
    Values input;
    Values output;
  };
  const std::vector<Case> cases = {
      {{"1990:1993"}, {"1990", "1991", "1992", "1993"}},
      {{"5:3"}, {"5", "4", "3"}},
      {{"7:7"}, {"7"}},
      {{"-2:1"}, {"-2", "-1", "0", "1"}},
      {{"1990", ":", "1992"}, {"1990", "1991", "1992"}},
      {{"x", "1990", ": 1991"}, {"x", "1990", "1991"}},
      // The ends of the int range still stop.
      {{"2147483646:2147483647"}, {"2147483646", "2147483647"}},
      {{"-2147483647:-2147483648"}, {"-2147483647", "-2147483648"}},
      {{"male,female.immature,mature"}, {"male.immature", "female.immature", "male.mature", "female.mature"}},
      {{"a,b.c.d,e"}, {"a.c.d", "b.c.d", "a.c.e", "b.c.e"}},
      {{"male", ",", "female", ".", "x"}, {"male.x", "female.x"}},
      {{"male,female"}, {"male,female"}},
      {{"male.female"}, {"male.female"}},
      {{"a", "+", "b", "+c"}, {"a+b+c"}},
      // An "e" or other than two parts around ":" leaves the value alone.
      {{"time:step"}, {"time:step"}},
      {{"1e1:20"}, {"1e1:20"}},
      {{"1:2:3"}, {"1:2:3"}},
      {{"Mixed", "Case"}, {"Mixed", "Case"}},
      {{}, {""}},
  };
  for (const Case& test : cases) {
    Values values = test.input;
    EXPECT_TRUE(loader_.HandleOperators(values)) << test.input.size();
    EXPECT_EQ(test.output, values);
  }
}

TEST_F(LoaderTest, OperatorsRefuseBadAndOverlongRanges) {
  for (const Values& input : std::vector<Values>{{"1:x"}, {"x:1"}, {"1:"}, {"1.5:3"}, {"1", ":", "2147483648"}}) {
    Values values = input;
    EXPECT_FALSE(loader_.HandleOperators(values)) << input[0];
    EXPECT_TRUE(values.empty());
  }

  Values values = {"1:1000000"};
  ASSERT_TRUE(loader_.HandleOperators(values));
  EXPECT_EQ(1000000u, values.size());
  EXPECT_EQ("1000000", values.back());

  // One more value than the limit, in one range, across a line, or from a category list (2^20 = 1048576).
  std::string twenty_groups = "a,b";
  for (int i = 1; i < 20; ++i) twenty_groups += ".a,b";
  for (const Values& input :
       std::vector<Values>{{"0:1000000"}, {"-2147483648:2147483647"}, {"1:500000", "1:500001"}, {twenty_groups}}) {
    values = input;
    EXPECT_FALSE(loader_.HandleOperators(values)) << input[0];
    EXPECT_TRUE(values.empty());
  }
}

// A line past the list limit is refused with what made it too long: a range, a category list or plain values
// (checked before the line is split, also on "parameter" lines and table rows, which the operators skip).
TEST_F(LoaderTest, OverlongLinesSayWhatIsTooLarge) {
  const std::string limit =
      "A line may hold at most 1000000 values, counting every value of its ranges and category lists";
  std::string million = "1";
  for (int i = 1; i < 1000000; ++i) million += " 1";
  std::string twenty_groups = "a,b";
  for (int i = 1; i < 20; ++i) twenty_groups += ".a,b";
  struct Case {
    std::vector<std::string> lines;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"@test", "values 1:1000001"}, "At line 2 of t.txt: The range 1:1000001 is too large. " + limit},
      {{"@test", "values 1 : 2000000000"}, "At line 2 of t.txt: The range 1:2000000000 is too large. " + limit},
      {{"@test", "values " + twenty_groups},
       "At line 2 of t.txt: The category list " + twenty_groups + " is too large. " + limit},
      {{"@test", "values 0:999998 a b"}, "At line 2 of t.txt: " + limit},
      {{"@test", "values " + million + " 1"}, "At line 2 of t.txt: " + limit},
      {{"@test", "parameter " + million + " 1"}, "At line 2 of t.txt: " + limit},
      {{"@test", "table data", "year value", million + " 1 1"}, "At line 4 of t.txt: " + limit},
      {{"@test", "values " + million}, "no error"},
  };
  for (const Case& test : cases) {
    Reset();
    EXPECT_EQ(test.message, LoadError(test.lines)) << test.lines[1].substr(0, 30);
  }
}

}  // namespace
}  // namespace configuration
}  // namespace korvel
