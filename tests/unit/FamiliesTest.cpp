// The family table: a row for every manager in the source tree, and the block keywords it routes.
#include "Families.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ModelFixture.h"

namespace korvel {
namespace {

// Gives a readable class name from type_info through the Itanium ABI demangler, falling back to
// the mangled name when status is non-zero. The demangled buffer is malloc'd, so free releases it,
// and free does nothing when demangling failed and returned null.
std::string Demangled(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 ? name : type.name();
  std::free(name);
  return result;
}

// "korvel::agesizes::Manager" for every folder of source/ whose Manager.h declares a family manager.
std::set<std::string> ManagersInTheSourceTree() {
  std::set<std::string> managers;
  // Looks only one level under KORVEL_SOURCE_DIR. An entry with no readable Manager.h gives empty
  // text and is skipped, and so is any header not deriving from oldbase::Manager<.
  for (const auto& entry : std::filesystem::directory_iterator(KORVEL_SOURCE_DIR)) {
    std::ifstream header(entry.path() / "Manager.h");
    const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
    if (text.find(": public oldbase::Manager<") == std::string::npos) continue;
    std::string family = entry.path().filename().string();
    // The folder name is lowercased to make the namespace, so a folder named AgeSizes would give
    // korvel::agesizes::Manager.
    for (char& c : family) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    managers.insert("korvel::" + family + "::Manager");
  }
  return managers;
}

TEST(FamiliesTest, EveryManagerHasOneRowThatEmptiesIt) {
  const std::set<std::string> in_tree = ManagersInTheSourceTree();
  // The tree's reading itself: the managers of the families that blocks make and of those that none reach.
  ASSERT_EQ(1u, in_tree.count("korvel::processes::Manager"));
  ASSERT_EQ(1u, in_tree.count("korvel::ageingerrors::Manager"));

  // A multiset, so a manager named by two rows counts 2 and fails the exactly-once check below.
  std::multiset<std::string> in_table;
  for (const Family& family : Families::All()) {
    // Rows without a manager type are not counted, and every row that has one must also provide a
    // clear function.
    if (family.manager == nullptr) continue;
    const std::string manager = Demangled(*family.manager);
    in_table.insert(manager);
    EXPECT_NE(nullptr, family.clear) << family.name;
  }
  // This checks both directions: each tree manager appears exactly once in the table, and the
  // equal sizes rule out table managers the tree lacks.
  for (const std::string& manager : in_tree) EXPECT_EQ(1u, in_table.count(manager)) << manager;
  EXPECT_EQ(in_tree.size(), in_table.size());
}

class FamilyRouterTest : public testing::ModelFixture {};

TEST_F(FamilyRouterTest, EachBlockKeywordMakesItsFamilysObject) {
  struct Case {
    const char* keyword;
    const char* sub_type;
    const char* made;
  };
  // Plural keywords and kind keywords such as ageing or recruitment reach the same families. For a
  // kind keyword the cases combine keyword and sub-type, so mortality with constant_rate makes
  // MortalityConstantRate. estimate, profile and time_step(s) make one fixed class whatever the
  // sub-type.
  const Case cases[] = {
      {"additional_prior", "beta", "korvel::additionalpriors::Beta"},
      {"age_size", "none", "korvel::agesizes::None"},
      {"age_sizes", "data", "korvel::agesizes::Data"},
      {"assert", "estimable", "korvel::asserts::Estimable"},
      {"catchability", "", "korvel::catchabilities::Free"},
      {"derived_quantity", "abundance", "korvel::derivedquantities::Abundance"},
      {"derived_quantities", "biomass", "korvel::derivedquantities::Biomass"},
      {"estimate", "normal", "korvel::estimates::Creator"},
      {"initialisation_phase", "derived", "korvel::initialisationphases::Derived"},
      {"initialisation_phases", "", "korvel::initialisationphases::Iterative"},
      {"minimiser", "adolc", "korvel::minimisers::ADOLC"},
      {"observation", "process_biomass", "korvel::observations::ProcessBiomass"},
      {"penalty", "vector_average", "korvel::penalties::VectorAverage"},
      {"process", "ageing", "korvel::processes::Ageing"},
      {"processes", "recruitment_constant", "korvel::processes::RecruitmentConstant"},
      {"ageing", "", "korvel::processes::Ageing"},
      {"maturation", "rate", "korvel::processes::MaturationRate"},
      {"mortality", "constant_rate", "korvel::processes::MortalityConstantRate"},
      {"recruitment", "beverton_holt", "korvel::processes::RecruitmentBevertonHolt"},
      {"profile", "whatever", "korvel::Profile"},
      {"project", "constant", "korvel::projects::Constant"},
      {"projects", "constant", "korvel::projects::Constant"},
      {"report", "partition", "korvel::reports::Partition"},
      {"selectivity", "constant", "korvel::selectivities::Constant"},
      {"selectivities", "logistic", "korvel::selectivities::Logistic"},
      {"size_weight", "basic", "korvel::sizeweights::Basic"},
      {"size_weights", "none", "korvel::sizeweights::None"},
      {"time_step", "", "korvel::TimeStep"},
      {"time_steps", "whatever", "korvel::TimeStep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " / " + c.sub_type);
    std::shared_ptr<base::Object> made = MakeBlock(c.keyword, c.sub_type);
    ASSERT_TRUE(made);
    // Dereferencing before typeid means the check sees the concrete class made, not the
    // base::Object pointer type.
    const base::Object& object = *made;
    EXPECT_EQ(c.made, Demangled(typeid(object)));
    // Its manager holds it too.
    EXPECT_EQ(2, made.use_count());
  }
}

// The type lines a block may have, from the factories' own tables; the empty one is a block without a type line.
TEST_F(FamilyRouterTest, SubTypesOfEachBlockKeyword) {
  using Names = std::vector<std::string>;
  // SubTypes must return exactly these lists in this order, with the empty entry first where a
  // block may omit its type line. model, time_step and profile have none.
  const std::vector<std::pair<std::string, Names>> cases = {
      {"selectivities",
       {"all_values", "all_values_bounded", "constant", "double_exponential", "double_normal", "increasing",
        "inverse_logistic", "knife_edge", "logistic", "logistic_producing"}},
      {"catchability", {"", "free"}},
      {"initialisation_phases", {"", "derived", "iterative"}},
      {"estimate", {"beta", "lognormal", "normal", "normal_by_stdev", "normal_log", "uniform", "uniform_log"}},
      {"likelihood", {"binomial", "binomial_approx", "lognormal", "lognormal_with_q", "multinomial", "none", "normal"}},
      {"minimiser", {"adolc"}},
      {"processes",
       {"ageing", "maturation", "maturation_rate", "mortality_constant_rate", "mortality_event",
        "mortality_event_biomass", "recruitment_beverton_holt", "recruitment_constant"}},
      {"ageing", {""}},
      {"maturation", {"", "rate"}},
      {"mortality", {"constant_rate", "event", "event_biomass"}},
      {"recruitment", {"beverton_holt", "constant"}},
      {"model", {}},
      {"time_step", {}},
      {"profile", {}},
  };
  for (const auto& c : cases) {
    // Owning must find a row for each keyword here, including kind keywords and the likelihood and
    // model keywords.
    const Family* family = Families::Owning(c.first);
    ASSERT_NE(nullptr, family) << c.first;
    EXPECT_EQ(c.second, family->SubTypes(c.first)) << c.first;
  }
}

// Every listed sub-type of every block keyword makes an object, so a query or the reference never offers one that a
// block could not have.
TEST_F(FamilyRouterTest, EveryListedSubTypeMakesAnObject) {
  for (const Family& family : Families::All()) {
    std::vector<std::string> keywords = family.keywords;
    // Kind keywords such as mortality have sub-type lists of their own, so they are checked along
    // with the family's keywords.
    keywords.insert(keywords.end(), family.kind_keywords.begin(), family.kind_keywords.end());
    for (const std::string& keyword : keywords) {
      for (const std::string& sub_type : family.SubTypes(keyword))
        EXPECT_TRUE(MakeBlock(keyword, sub_type)) << keyword << "." << sub_type;
    }
  }
}

TEST_F(FamilyRouterTest, SingletonsAreConfiguredAndALikelihoodIsHeldByNobody) {
  // For these keywords MakeBlock hands back the one existing object whatever the sub-type, so a
  // second call with an empty sub-type must return the same pointer.
  for (const char* keyword : {"model", "categories", "mcmc"}) {
    SCOPED_TRACE(keyword);
    std::shared_ptr<base::Object> first = MakeBlock(keyword, "anything");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, MakeBlock(keyword, ""));
  }
  // A likelihood is made and returned with no manager keeping it, so the returned pointer is its
  // only owner.
  std::shared_ptr<base::Object> likelihood = MakeBlock("likelihood", "normal");
  ASSERT_TRUE(likelihood);
  EXPECT_EQ(1, likelihood.use_count());
}

TEST_F(FamilyRouterTest, KeywordsOfNoRowMakeNothing) {
  // Keywords no row lists, such as near-misses, plurals of singular-only keywords and the empty
  // string, make nothing even with a sub-type other families accept.
  for (const char* keyword : {"simulate", "simulates", "ageing_error", "ageing_errors", "", "asserts", "estimates",
                              "likelihoods", "models", "process_", "recruitments"}) {
    EXPECT_FALSE(MakeBlock(keyword, "constant")) << keyword;
  }
}

TEST_F(FamilyRouterTest, OnlyProcessesCatchabilitiesAndSelectivitiesAreSearchedUnderTheirOwnKeyword) {
  std::set<std::string> searched;
  for (const Family& family : Families::All()) {
    // A family counts only when Searched on its first keyword returns that very row. A family with
    // no keywords is probed with the empty string, which the check below requires to return null.
    if (Families::Searched(family.keywords.empty() ? "" : family.keywords.front()) == &family)
      searched.insert(family.keywords.front());
  }
  EXPECT_EQ((std::set<std::string>{"catchability", "process", "selectivity"}), searched);
  // Searched answers only to the singular first keyword: plurals, kind keywords, other families'
  // keywords and the empty string all return null.
  for (const char* type : {"processes", "mortality", "selectivities", "observation", ""})
    EXPECT_EQ(nullptr, Families::Searched(type)) << type;
}

}  // namespace
}  // namespace korvel
