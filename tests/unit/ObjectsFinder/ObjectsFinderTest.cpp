#include "ObjectsFinder/ObjectsFinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

struct SplitCase {
  std::string name;
  std::string type, label, estimable, index;
  std::string rebuilt;  // empty when the name does not split
};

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
    std::string type = "x", label = "x", estimable = "x", index = "x";
    ObjectsFinder::SplitEstimableName(test.name, type, label, estimable, index);
    EXPECT_EQ(type, test.type) << test.name;
    EXPECT_EQ(label, test.label) << test.name;
    EXPECT_EQ(estimable, test.estimable) << test.name;
    EXPECT_EQ(index, test.index) << test.name;
    if (test.rebuilt.empty()) continue;
    std::string rebuilt;
    ObjectsFinder::BuildEstimableName(type, label, estimable, index, rebuilt);
    EXPECT_EQ(rebuilt, test.rebuilt) << test.name;
  }
}

TEST(ObjectsFinderTest, OnlyProcessesCatchabilitiesAndSelectivitiesAreSearched) {
  for (const char* name : {"mortality[m1].m", "observation[o1].q", "estimate[e].x", "process[nothing].r0", "bad"}) {
    EXPECT_FALSE(ObjectsFinder::FindObject(name)) << name;
    EXPECT_EQ(ObjectsFinder::FindEstimable(name), nullptr) << name;
  }
}

// A recruitment-like object: one single value and one map, registered out of byte order.
class Recruitment : public base::Object {
 public:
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
  ObjectsFinder::Target target = ObjectsFinder::Find(name);
  target.object = object;
  try {
    ObjectsFinder::RequireRegistered(Owner(name), target, KORVEL_ORIGIN());
  } catch (const utilities::FatalError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ObjectsFinderTest, AnUnregisteredEstimableIsDescribedWithTheNamesTheObjectHas) {
  auto recruitment = std::make_shared<Recruitment>();
  for (const char* name : {"process[recruitment].r0", "Process[Recruitment].R0(2)", "process[x].proportions(male)"})
    EXPECT_EQ("no error", RegisteredMessage(recruitment, name)) << name;
  // The object is named as the text names it, type and estimable in lower case, the label as written.
  EXPECT_EQ(
      "At line 7 of file t.txt: parameter: the estimable r1 is not one of process[Recruitment]'s estimables "
      "(proportions, r0)",
      RegisteredMessage(recruitment, "Process[Recruitment].R1(1:3)"));
  EXPECT_EQ(
      "At line 7 of file t.txt: parameter: the estimable q is not one of catchability[q1]'s estimables (it has none)",
      RegisteredMessage(std::make_shared<base::Object>(), "catchability[q1].q"));
}

}  // namespace
}  // namespace korvel
