#include "ParameterList/ParameterList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "BaseClasses/Manager.h"
#include "BaseClasses/Object.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

using utilities::FatalError;

// One field of every bindable type, as a configured object's constructor binds them.
struct Fields {
  adouble real = 0.0;
  adouble optional_real = 0.0;
  std::string text;
  bool flag = false;
  int integer = 0;
  unsigned count = 0;
  std::vector<adouble> reals;
  std::vector<std::string> texts;
  std::vector<unsigned> counts;
};

class ParameterListTest : public testing::Test {
 protected:
  void SetUp() override {
    list_.set_parent_block_type("process");
    list_.set_defining_file_name("korvel.txt");
    list_.set_defining_line_number(4);
    // Bound without a default, real is required. Every test that expects Populate to succeed adds
    // it first.
    list_.Bind<adouble>("real", &fields_.real, "A real");
    list_.Bind<adouble>("optional_real", &fields_.optional_real, "An optional real", 2.5);
    list_.Bind<std::string>("text", &fields_.text, "A text", "none");
    list_.Bind<bool>("flag", &fields_.flag, "A flag", true);
    list_.Bind<int>("integer", &fields_.integer, "An integer", -3);
    list_.Bind<unsigned>("count", &fields_.count, "A count", 9);
    list_.Bind<adouble>("reals", &fields_.reals, "Reals", parameterlist::Presence::kOptional);
    list_.Bind<std::string>("texts", &fields_.texts, "Texts", parameterlist::Presence::kOptional);
    list_.Bind<unsigned>("counts", &fields_.counts, "Counts", parameterlist::Presence::kOptional);
  }
  void Add(const std::string& label, const std::vector<std::string>& values, unsigned line = 5) {
    ASSERT_TRUE(list_.Add(label, values, "korvel.txt", line));
  }
  // Only a FatalError is caught here. Any other exception leaves the test, and a call that returns
  // yields "no error", which then fails the expectation.
  std::string Error(const std::function<void()>& call) {
    try {
      call();
    } catch (const FatalError& error) {
      return error.what();
    }
    return "no error";
  }

  ParameterList list_;
  Fields fields_;
};

TEST_F(ParameterListTest, DefaultsAndConversions) {
  Add("real", {"1e-3"});
  Add("text", {"Mixed Case"});
  Add("counts", {"1", "2"});
  list_.Populate();
  EXPECT_DOUBLE_EQ(fields_.real.value(), 0.001);
  EXPECT_DOUBLE_EQ(fields_.optional_real.value(), 2.5);
  EXPECT_EQ(fields_.text, "Mixed Case");
  // Keywords not added take their bound defaults (true, -3, 9), and a list bound as optional stays
  // empty.
  EXPECT_TRUE(fields_.flag);
  EXPECT_EQ(fields_.integer, -3);
  EXPECT_EQ(fields_.count, 9u);
  EXPECT_EQ(fields_.counts, (std::vector<unsigned>{1, 2}));
  EXPECT_TRUE(fields_.reals.empty());
}

TEST_F(ParameterListTest, SingleValueMessages) {
  Add("real", {"1"});
  Add("count", {"1", "2"}, 7);
  EXPECT_EQ(Error([&] { list_.Populate(); }),
            "At line 7 of file korvel.txt: count only supports having a single value defined. There are  2 values "
            "defined.\nThe values defined are: 1 | 2");
}

// A value that does not convert is refused at its line, naming the keyword, the value and the form it must take.
TEST_F(ParameterListTest, AValueThatDoesNotConvertNamesItsKeywordAndTheFormExpected) {
  struct Case {
    std::string keyword;
    std::string value;
    std::string form;
  };
  const Case cases[] = {
      {"real", "0.2x", "a number"},
      {"integer", "1.5", "a whole number"},
      {"count", "-1", "a whole number of 0 or more"},
      {"flag", "-1", "true or false (or t, f, yes, no, y, n, 1, 0)"},
      {"flag", "2", "true or false (or t, f, yes, no, y, n, 1, 0)"},
      {"reals", "1,5", "a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword + " " + c.value);
    SetUp();
    Add("real", {"1"});
    Add(c.keyword, {c.value}, 8);
    EXPECT_EQ("At line 8 of file korvel.txt: " + c.keyword + ": the value " + c.value + " is not " + c.form,
              Error([&] { list_.Populate(); }));
  }
  // A keyword alone on its line gives one empty value: it is told that it has none.
  SetUp();
  // A keyword written alone reaches the list as one empty string, which gets its own message
  // rather than the "is not a number" one.
  Add("real", {""}, 8);
  EXPECT_EQ("At line 8 of file korvel.txt: real: no value is written after it, and it takes a number",
            Error([&] { list_.Populate(); }));
}

TEST_F(ParameterListTest, BooleanForms) {
  Add("real", {"1"});
  // The capitalised "No" converts to false, so this boolean form is matched regardless of case.
  Add("flag", {"No"});
  list_.Populate();
  EXPECT_FALSE(fields_.flag);
}

TEST_F(ParameterListTest, ListConversionNamesTheValueAfterAppendingEarlierOnes) {
  Add("real", {"1"});
  Add("counts", {"1", "2", "x"}, 6);
  EXPECT_EQ(Error([&] { list_.Populate(); }),
            "At line 6 of file korvel.txt: counts: the value x is not a whole number of 0 or more");
  // Values are converted and appended one by one. The 1 and 2 before the bad x stay in the field
  // after the throw.
  EXPECT_EQ(fields_.counts, (std::vector<unsigned>{1, 2}));
}

TEST_F(ParameterListTest, MissingKeywordsFirstForm) {
  unsigned a = 0;
  unsigned b = 0;
  list_.Bind<unsigned>("b", &b, "B");
  list_.Bind<unsigned>("a", &a, "A");
  list_.Bind<std::string>("texts", &fields_.texts, "Texts", parameterlist::Presence::kRequired);
  // Only keywords without defaults are listed: sorted by label (a before b, though b was bound
  // first), each followed by a space, and named under block type process at the header line. texts
  // appears because it was rebound as required.
  EXPECT_EQ(Error([&] { list_.Populate(); }),
            "At line 4 of file korvel.txt the following required parameters for the block process are required but "
            "have not been defined: a b real texts ");
}

TEST_F(ParameterListTest, MissingKeywordsSecondFormLocatedAtTheLabel) {
  std::string label;
  list_.Bind<std::string>("label", &label, "Label");
  Add("label", {"recruitment"}, 4);
  // Once a label keyword is bound and added, the message takes this second form, without the block
  // type.
  EXPECT_EQ(Error([&] { list_.Populate(); }),
            "At line 4 of file korvel.txt the following parameters are required but have not been defined: real ");
}

TEST_F(ParameterListTest, AddReplacesAndRebindingDropsValues) {
  EXPECT_FALSE(list_.Add("unbound", std::vector<std::string>{"1"}, "korvel.txt", 1));
  Add("texts", {"a", "b"}, 5);
  // A second Add of the same keyword replaces both its values and its line (9).
  Add("texts", {"c"}, 9);
  EXPECT_EQ(list_.Get("texts")->values(), std::vector<std::string>{"c"});
  EXPECT_EQ(list_.location("texts"), "At line 9 of file korvel.txt: texts");
  list_.Bind<std::string>("texts", &fields_.texts, "Texts", parameterlist::Presence::kOptional);
  EXPECT_TRUE(list_.Get("texts")->values().empty());
  // Its values went with the rebinding, and with them its line: the block stands for it.
  EXPECT_EQ(list_.location("texts"), "At line 4 of file korvel.txt: texts");
}

// A singleton's block is read again after Clear (a test's next model): a keyword the new block leaves out is placed
// at the new block's header, not at the line it had in the block before.
TEST_F(ParameterListTest, ClearForgetsWhereItsValuesWere) {
  Add("texts", {"a"}, 7);
  list_.Clear();
  EXPECT_TRUE(list_.Get("texts")->values().empty());
  EXPECT_EQ(list_.location("texts"), "At line 4 of file korvel.txt: texts");
  list_.set_defining_file_name("t.txt");
  list_.set_defining_line_number(1);
  // The fallback location is read from the header when asked, so changing the file and line after
  // Clear moves it.
  EXPECT_EQ(list_.location("texts"), "At line 1 of file t.txt: texts");
}

TEST_F(ParameterListTest, AKeywordLeftOutIsLocatedAtItsBlock) {
  Add("real", {"1"}, 6);
  Add("texts", {"a"}, 7);
  EXPECT_EQ(list_.location("texts"), "At line 7 of file korvel.txt: texts");
  EXPECT_EQ(list_.location("optional_real"), "At line 4 of file korvel.txt: optional_real");
  // Populate fills optional_real with its default of 2.5, but that gives no line, so its location
  // stays at the header.
  list_.Populate();
  // Its default gives it no line either.
  EXPECT_EQ(list_.location("optional_real"), "At line 4 of file korvel.txt: optional_real");
  // Nor does a line that a block cleared since gave it.
  list_.Clear();
  EXPECT_EQ(list_.location("texts"), "At line 4 of file korvel.txt: texts");
}

TEST_F(ParameterListTest, LocationOfTablesAndUnboundLabels) {
  auto table = std::make_shared<parameters::Table>("data");
  list_.BindTable("data", table);
  // AddTable takes the header row, then the data rows. Its location has no space after the colon,
  // unlike a keyword's.
  ASSERT_TRUE(list_.AddTable("data", {"year", "1"}, {{"1990", "2"}}, "korvel.txt", 11));
  EXPECT_EQ(list_.location("data"), "At line 11 of file korvel.txt:data");
  EXPECT_EQ(table->data().size(), 1u);
  EXPECT_EQ(Error([&] { list_.location("nothing"); }), "parameters_ object is missing the parameter: nothing");
}

TEST_F(ParameterListTest, CopyFrom) {
  ParameterList source;
  std::vector<std::string> values;
  source.Bind<std::string>("texts", &values, "Texts", parameterlist::Presence::kOptional);
  source.Bind<std::string>("empty", &values, "Empty", parameterlist::Presence::kOptional);
  source.set_parent_block_type("estimate");
  source.set_defining_line_number(20);
  ASSERT_TRUE(source.Add("texts", std::vector<std::string>{"x", "y"}, "b.txt", 21));

  // With an index, only that one value (index 1, "y") is copied, and the block type is left as it
  // was.
  list_.CopyFrom(source, "texts", 1);
  EXPECT_EQ(list_.Get("texts")->values(), std::vector<std::string>{"y"});
  EXPECT_EQ(list_.parent_block_type(), "process");
  // Without an index, every value is copied, along with the source's block type and defining line
  // (20).
  list_.CopyFrom(source, "texts");
  EXPECT_EQ(list_.Get("texts")->values(), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(list_.parent_block_type(), "estimate");
  EXPECT_EQ(list_.defining_line_number(), 20u);

  list_.CopyFrom(source, "empty", 5);  // no values: nothing happens for any index
  // An index equal to the number of values (2 of 2) is out of range and throws.
  EXPECT_EQ(Error([&] { list_.CopyFrom(source, "texts", 2); }),
            "iter->second->values().size(2) <= value_index(2): texts");
  EXPECT_EQ(Error([&] { list_.CopyFrom(source, "missing"); }), "iter == source.parameters_.end() for label: missing");
}

// What the query and the keyword reference say of each keyword and table: its type, what a block that leaves it out
// gets, and its description.
TEST_F(ParameterListTest, SummariesGiveTypeDefaultAndDescription) {
  std::string empty_text;
  list_.Bind<std::string>("empty_text", &empty_text, "An empty text", "");
  list_.BindTable("data", std::make_shared<parameters::Table>("data", "The sizes by year"));
  struct Case {
    const char* label;
    const char* type;
    const char* default_text;
    bool default_is_value;
    const char* description;
  };
  const Case cases[] = {
      {"real", "adouble", "required", false, "A real"},
      {"optional_real", "adouble", "2.5", true, "An optional real"},
      {"empty_text", "std::string", "empty", false, "An empty text"},
      {"counts", "list of unsigned int", "no values", false, "Counts"},
      {"data", "table", "", false, "The sizes by year"},
  };
  const std::map<std::string, ParameterList::Summary> summaries = list_.Summaries();
  // Eleven entries: the nine keywords bound in SetUp, empty_text, and the table.
  EXPECT_EQ(11u, summaries.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ParameterList::Summary& summary = summaries.at(c.label);
    EXPECT_EQ(c.type, summary.type);
    EXPECT_EQ(c.default_text, summary.default_text);
    EXPECT_EQ(c.default_is_value, summary.default_is_value);
    EXPECT_EQ(c.description, summary.description);
  }
}

// The keyword reference names every type alike on every platform, and shows each optional single value's default as
// a configuration would write it; a list has none.
TEST_F(ParameterListTest, TypeNamesAndDefaultsForTheReference) {
  struct Case {
    const char* label;
    const char* type_name;
    std::optional<std::string> default_text;
  };
  const Case cases[] = {
      {"optional_real", "adouble", "2.5"},
      {"text", "std::string", "none"},
      {"flag", "bool", "true"},
      {"integer", "int", "-3"},
      {"count", "unsigned int", "9"},
      {"reals", "list of adouble", std::nullopt},
      {"texts", "list of std::string", std::nullopt},
      {"counts", "list of unsigned int", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.type_name, list_.Get(c.label)->type_name());
    // Lists give std::nullopt, while single values give their default as a configuration would
    // write it (the bool as "true").
    EXPECT_EQ(c.default_text, list_.Get(c.label)->default_text());
  }
  // A default of a real number keeps every digit, and an empty text stays empty.
  adouble small = 0.0;
  std::string empty = "x";
  list_.Bind<adouble>("small", &small, "Small", 0.1 + 0.2);
  list_.Bind<std::string>("empty", &empty, "Empty", "");
  // 0.1 + 0.2 is written with enough digits to read back as the same double, not rounded to 0.3.
  EXPECT_EQ(std::optional<std::string>("0.30000000000000004"), list_.Get("small")->default_text());
  EXPECT_EQ(std::optional<std::string>(""), list_.Get("empty")->default_text());
}

// A family object that records which life-cycle operations reached it.
class Counted : public base::Object {
 public:
  void Validate() { log_->push_back("validate " + label_); }
  void Build() { log_->push_back("build " + label_); }
  void Reset() { log_->push_back("reset " + label_); }
  // Each life-cycle method writes through log_ without a null check, so it must be set before the
  // manager walks the object.
  std::vector<std::string>* log_ = nullptr;
  void set_label(const std::string& label) { label_ = label; }
};

class CountedManager : public oldbase::Manager<CountedManager, Counted> {};

TEST(ManagerTest, WalksObjectsInInsertionOrder) {
  CountedManager& manager = CountedManager::Instance();
  // Instance returns the same manager on every call, so objects added here stay until removed.
  EXPECT_EQ(&manager, &CountedManager::Instance());
  std::vector<std::string> log;
  for (const char* label : {"b", "a", "a"}) {
    auto object = std::make_shared<Counted>();
    object->log_ = &log;
    object->set_label(label);
    manager.AddObject(object);
  }
  // Adding the first shared pointer again gives it a second entry, and every pass then visits it
  // twice.
  manager.AddObject(manager.objects()[0]);  // the same owner twice is visited twice
  manager.Validate();
  manager.Build();
  manager.Reset();
  // Each pass (Validate, Build, Reset) finishes over all objects before the next begins, and each
  // runs in insertion order.
  EXPECT_EQ(log, (std::vector<std::string>{"validate b", "validate a", "validate a", "validate b", "build b", "build a",
                                           "build a", "build b", "reset b", "reset a", "reset a", "reset b"}));
  // The manager is a singleton, so removing every object keeps later tests from seeing these; a
  // Validate on it then logs nothing.
  manager.RemoveAllObjects();
  log.clear();
  manager.Validate();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace korvel
