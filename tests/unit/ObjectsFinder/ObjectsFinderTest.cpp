#include "ObjectsFinder/ObjectsFinder.h"

#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
}  // namespace korvel
