/*
 * Tests the name handling and lookups of ObjectsFinder. SplitEstimableName takes a name of the
 * form type[label].estimable(index) apart, and BuildEstimableName puts the parts back together.
 * Lookups only answer for processes, catchabilities and selectivities. RequireRegistered and
 * SingleValue check a Target that Find returns, after the test swaps in its own object, so they
 * run against that object alone. Owner gives the file and line that every error message starts
 * with. NamesNo builds the closing text of the message for a label that names nothing.
 */
#include "ObjectsFinder/ObjectsFinder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/Object.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

// Holds the four parts that splitting name should give, and the text that rebuilding those parts
// should give.
struct SplitCase {
  std::string name;
  std::string type, label, estimable, index;
  std::string rebuilt;  // empty when the name does not split
};

// In the first case the type and the estimable come out in lower case and the label keeps its
// case. The cases also show that any single character after ']' separates the estimable ("xr0"),
// that spaces inside the label are kept, and that a name that does not split clears every part.
TEST(ObjectsFinderTest, SplitsAndRebuildsEstimableNames) {
  const std::vector<SplitCase> cases = {
      {"Process[Recruitment].R0", "process", "Recruitment", "r0", "", "process[Recruitment].r0"},
      {"selectivity[FishingSel].a50(2)", "selectivity", "FishingSel", "a50", "2", "selectivity[FishingSel].a50(2)"},
      {"process[recruitment].ycs_values(1990:1995)", "process", "recruitment", "ycs_values", "1990:1995",
       "process[recruitment].ycs_values(1990:1995)"},
      {"process[Growth].Proportions(Immature)", "process", "Growth", "proportions", "immature",
       "process[Growth].proportions(immature)"},
      {"process[recruitment]xr0", "process", "recruitment", "r0", "", "process[recruitment].r0"},
      {"process[recruitment].ycs(1)(2)", "process", "recruitment", "ycs(1)(2)", "", "process[recruitment].ycs(1)(2)"},
      {"process[ rec ].r0", "process", " rec ", "r0", "", "process[ rec ].r0"},
      {"a[[b]]c", "a", "b", "", "", "a[b]."},
      {"process[recruitment]", "", "", "", "", ""},
      {"process.r0", "", "", "", "", ""},
      {"a[b]c[d]", "", "", "", "", ""},
      // An index left open, or closed before it opens, is not an index.
      {"selectivity[shape].v(1:3", "", "", "", "", ""},
      {"selectivity[shape].v1:3)", "", "", "", "", ""},
      {"selectivity[shape].v)1:3(", "", "", "", "", ""},
  };
  for (const auto& test : cases) {
    // Each part starts as "x", so a split that fails has to clear each part to empty, not just
    // leave it as it was.
    std::string type = "x", label = "x", estimable = "x", index = "x";
    ObjectsFinder::SplitEstimableName(test.name, type, label, estimable, index);
    EXPECT_EQ(type, test.type) << test.name;
    EXPECT_EQ(label, test.label) << test.name;
    EXPECT_EQ(estimable, test.estimable) << test.name;
    EXPECT_EQ(index, test.index) << test.name;
    // A name that does not split has nothing to rebuild.
    if (test.rebuilt.empty()) continue;
    std::string rebuilt;
    ObjectsFinder::BuildEstimableName(type, label, estimable, index, rebuilt);
    EXPECT_EQ(rebuilt, test.rebuilt) << test.name;
  }
}

TEST(ObjectsFinderTest, OnlyProcessesCatchabilitiesAndSelectivitiesAreSearched) {
  // "process[nothing].r0" is a kind that gets searched, but no object has that label, so it fails
  // like the kinds that are not searched. "bad" does not split at all.
  for (const char* name : {"mortality[m1].m", "observation[o1].q", "estimate[e].x", "process[nothing].r0", "bad"}) {
    EXPECT_FALSE(ObjectsFinder::FindObject(name)) << name;
    EXPECT_EQ(ObjectsFinder::FindEstimable(name), nullptr) << name;
  }
}

// A recruitment-like object: one single value and one map, registered out of byte order.
class Recruitment : public base::Object {
 public:
  // The proportions map is registered second, but the error message below lists it before r0, so
  // estimables are listed sorted, not in the order they were registered.
  Recruitment() {
    RegisterAsEstimable("r0", &r0_);
    RegisterAsEstimable("proportions", &proportions_);
  }
  adouble r0_ = 0.0;
  utilities::OrderedMap proportions_;
};

// A block whose "parameter" line, line 7, names an estimable.
class Owner : public base::Object {
 public:
  explicit Owner(const std::string& name) {
    parameters_.Bind<std::string>("parameter", &parameter_, "", "");
    parameters_.Add("parameter", name, "t.txt", 7);
  }

 private:
  std::string parameter_;
};

// The message that requiring the named estimable of object ends with, or "no error".
std::string RegisteredMessage(const std::shared_ptr<base::Object>& object, const std::string& name) {
  // Find parses the name, and the test puts its own object into the target, so the check does not
  // depend on any object the model has registered.
  ObjectsFinder::Target target = ObjectsFinder::Find(name);
  target.object = object;
  try {
    // The Owner is a temporary that only supplies the location. RequireRegistered reports a
    // failure by throwing FatalError, and its text is returned.
    ObjectsFinder::RequireRegistered(Owner(name), target, KORVEL_ORIGIN());
  } catch (const utilities::FatalError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ObjectsFinderTest, AnUnregisteredEstimableIsDescribedWithTheNamesTheObjectHas) {
  auto recruitment = std::make_shared<Recruitment>();
  // Letter case and an index do not affect whether an estimable is registered. Label x passes
  // because the object is set directly, not looked up by label.
  for (const char* name : {"process[recruitment].r0", "Process[Recruitment].R0(2)", "process[x].proportions(male)"})
    EXPECT_EQ("no error", RegisteredMessage(recruitment, name)) << name;
  // The object is named as the text names it, type and estimable in lower case, the label as written.
  EXPECT_EQ(
      "At line 7 of file t.txt: parameter: the estimable r1 is not one of process[Recruitment]'s estimables "
      "(proportions, r0)",
      RegisteredMessage(recruitment, "Process[Recruitment].R1(1:3)"));
  // A plain Object has no estimables, so the list in the message reads "(it has none)".
  EXPECT_EQ(
      "At line 7 of file t.txt: parameter: the estimable q is not one of catchability[q1]'s estimables (it has none)",
      RegisteredMessage(std::make_shared<base::Object>(), "catchability[q1].q"));
}

// An object with one estimable of each kind: a single value, a list, values keyed by text and values keyed by year.
class EveryKind : public base::Object {
 public:
  EveryKind() {
    RegisterAsEstimable("r0", &r0_);
    RegisterAsEstimable("v", &v_);
    RegisterAsEstimable("proportions", &proportions_);
    RegisterAsEstimable("catches", &catches_);
    proportions_["male"] = 0.4;
    proportions_["female"] = 0.6;
    catches_[2000] = 10.0;
    catches_[2002] = 20.0;
  }
  adouble r0_ = 1.0;
  std::vector<adouble> v_ = {0.1, 0.2, 0.3};
  utilities::OrderedMap proportions_;
  std::map<unsigned, adouble> catches_;
};

// A single value comes straight from r0. For a list or a map it is the element the index picks,
// and a bare list or map name is refused.
TEST(ObjectsFinderTest, OneValueIsASingleValueOrOneElementOfAListOrAMap) {
  auto object = std::make_shared<EveryKind>();
  // Finds the target, points it at this test's object and asks SingleValue for the address of the
  // one named value.
  auto value = [&](const std::string& name) {
    ObjectsFinder::Target target = ObjectsFinder::Find(name);
    target.object = object;
    return ObjectsFinder::SingleValue(Owner(name), target, KORVEL_ORIGIN());
  };
  EXPECT_EQ(&object->r0_, value("process[x].r0"));
  // An index on a single value is ignored: r0(7) still gives r0 itself.
  EXPECT_EQ(&object->r0_, value("process[x].r0(7)"));
  // List positions count from 1, so v(1) is v_[0] and V(3) is v_[2].
  EXPECT_EQ(&object->v_[0], value("process[x].v(1)"));
  EXPECT_EQ(&object->v_[2], value("process[x].V(3)"));
  EXPECT_EQ(&object->proportions_["female"], value("process[x].proportions(female)"));
  EXPECT_EQ(&object->catches_[2002], value("process[x].catches(2002)"));

  const std::string at = "At line 7 of file t.txt: parameter";
  // A text-keyed map lists its keys in the order they were inserted (male, female). A year-keyed
  // map gives only its first and last key ("2000 to 2002") in the bare-name message, but lists
  // every key ("2000, 2002") when a key is missing. Messages about the index follow the location
  // with a blank, not ": ".
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"process[x].v", at + ": parameter process[x].v is a list of values, and only one can be named here: add the "
                            "position of one, from 1 to 3, as in process[x].v(1)"},
      {"process[x].proportions", at + ": parameter process[x].proportions is a map of values by key (male, female), "
                                      "and only one can be named here: add the key of one, as in "
                                      "process[x].proportions(male)"},
      {"process[x].catches", at + ": parameter process[x].catches is a map of values by key (2000 to 2002), and only "
                                  "one can be named here: add the key of one, as in process[x].catches(2000)"},
      {"process[x].v(0)", at + " index 0 is out of range 1-3"},
      {"process[x].v(2:3)", at + " index 2:3 names a range or a list of values, and only one value can be named here"},
      {"process[x].catches(2001)", at + " index 2001 is no key of catches, whose keys are 2000, 2002"},
      {"process[x].catches(y2000)", at + " index y2000 is not a whole number, as the keys of this map are"},
      {"process[x].proportions(immature)",
       at + " index immature is no key of proportions, whose keys are male, female"},
      {"process[x].r1", at + ": the estimable r1 is not one of process[x]'s estimables (catches, proportions, r0, v)"},
  };
  // Each name must throw, and its message must match exactly. If nothing is thrown, the message
  // stays "no error" and the check fails.
  for (const auto& error : errors) {
    std::string message = "no error";
    try {
      value(error.first);
    } catch (const utilities::FatalError& fatal) {
      message = fatal.what();
    }
    EXPECT_EQ(error.second, message) << error.first;
  }
}

// Every refusal of a label that names nothing ends with the labels of its kind: none, a few, or so many (a generated
// model's thousands of categories) that only the first 30 are listed with a count of the rest.
TEST(ObjectsFinderTest, ALabelThatNamesNothingIsToldTheLabelsOfItsKind) {
  // With no labels at all, the sentence says the model has no item of that kind instead of listing
  // labels.
  EXPECT_EQ(" names no time step labelled two: the model has no time step at all",
            ObjectsFinder::NamesNo("time step", "two", {}));
  EXPECT_EQ(" names no selectivity labelled trawl_sell: the selectivity labels are trawl_sel, survey_sel",
            ObjectsFinder::NamesNo("selectivity", "trawl_sell", {"trawl_sel", "survey_sel"}));
  std::vector<std::string> many;
  std::string first_thirty;
  // Builds labels c1 to c32, and the first thirty of them joined by ", ", which is what the
  // message is expected to list.
  for (int i = 1; i <= 32; ++i) {
    many.push_back("c" + std::to_string(i));
    if (i <= 30) first_thirty += (i == 1 ? "" : ", ") + many.back();
  }
  // With 32 labels, 32 - 30 = 2, so the message ends "and 2 more".
  EXPECT_EQ(" names no category labelled x: the category labels are " + first_thirty + " and 2 more",
            ObjectsFinder::NamesNo("category", "x", many));
  // With exactly 30 labels left, no count is added, so the cut only applies above 30.
  many.pop_back();
  many.pop_back();
  EXPECT_EQ(" names no category labelled x: the category labels are " + first_thirty,
            ObjectsFinder::NamesNo("category", "x", many));
}

}  // namespace
}  // namespace korvel
