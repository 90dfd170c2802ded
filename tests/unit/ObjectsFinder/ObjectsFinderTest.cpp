#include "ObjectsFinder/ObjectsFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Object.h"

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

TEST(ObjectsFinderTest, AnUnregisteredEstimableIsDescribedWithTheNamesTheObjectHas) {
  Recruitment recruitment;
  for (const char* name : {"process[recruitment].r0", "Process[Recruitment].R0(2)", "process[x].proportions(male)"})
    EXPECT_EQ("", ObjectsFinder::UnregisteredEstimable(recruitment, name)) << name;
  // The object is named as the text names it, type and estimable in lower case, the label as written.
  EXPECT_EQ("the estimable r1 is not one of process[Recruitment]'s estimables (proportions, r0)",
            ObjectsFinder::UnregisteredEstimable(recruitment, "Process[Recruitment].R1(1:3)"));
  base::Object nothing;
  EXPECT_EQ("the estimable q is not one of catchability[q1]'s estimables (it has none)",
            ObjectsFinder::UnregisteredEstimable(nothing, "catchability[q1].q"));
}

}  // namespace
}  // namespace korvel
