// The command line's query: one block type's keywords, a type's sub-types, and the errors that name what a query
// may name.
#include "Query/Query.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ModelFixture.h"

namespace korvel {
namespace {

class QueryTest : public testing::ModelFixture {
 protected:
  static std::string Answer(const std::string& query) {
    std::ostringstream out;
    Query::Answer(query, out);
    return out.str();
  }
};

TEST_F(QueryTest, ATypeWithSubTypesListsThemAndAKindKeywordListsTheRestOfItsKinds) {
  EXPECT_EQ(
      "The sub-types of recruitment (-q recruitment.sub_type prints the parameters of one):\n"
      "beverton_holt\nconstant\n",
      Answer("Recruitment"));
  EXPECT_EQ(
      "The sub-types of size_weights (-q size_weights.sub_type prints the parameters of one):\n"
      "basic\nnone\n",
      Answer("size_weights."));
}

TEST_F(QueryTest, ABlockWithoutATypeLinePrintsItsKeywordsAsBefore) {
  // Where a block may leave out its type line, and for a type of one form, the query prints that block's keywords.
  EXPECT_EQ(
      "Printing information for catchability with sub-type \n"
      "Parameters:\n"
      "label<std::string>\n  -- Default: required\n"
      "  -- Description: The catchability's name, by which an abundance or biomass observation's catchability refers "
      "to it\n"
      "q<adouble>\n  -- Default: required\n"
      "  -- Description: The catchability q: an abundance or biomass observation's expected index is q x the fish (or "
      "the biomass) it sees\n",
      Answer("catchability"));
  EXPECT_EQ(0u, Answer("maturation").find("Printing information for maturation with sub-type \nParameters:\n"));
  EXPECT_EQ(0u, Answer("MCMC").find("Printing information for mcmc with sub-type \nParameters:\n"));
  EXPECT_EQ(0u, Answer("mortality.event_biomass")
                    .find("Printing information for mortality with sub-type event_biomass\nParameters:\n"));
}

// Each keyword shows its type as the keyword reference names it, then its default unless it is a table.
TEST_F(QueryTest, KeywordsShowTheirPlainTypeAndDefault) {
  const std::string process = Answer("process.mortality_event_biomass");
  EXPECT_NE(std::string::npos, process.find("\ncatches<list of adouble>\n  -- Default: required\n  -- Description: "));
  EXPECT_NE(std::string::npos, process.find("\npenalty<std::string>\n  -- Default: empty\n  -- Description: "));
  EXPECT_NE(std::string::npos, process.find("\nu_max<adouble>\n  -- Default: 0.99\n  -- Description: "));
  EXPECT_NE(std::string::npos, process.find("\nprint_report<bool>\n  -- Default: false\n  -- Description: "));
  EXPECT_EQ(std::string::npos, process.find("St6vector")) << process;
  EXPECT_NE(std::string::npos, Answer("model").find("\ninitialisation_phases<list of std::string>\n  -- Default: no "
                                                    "values\n"));
  EXPECT_NE(std::string::npos, Answer("age_size.data").find("\ndata<table>\n  -- Description: The mean sizes by year"));
}

TEST_F(QueryTest, WhatNoBlockCanBeIsAnErrorThatNamesWhatOneCan) {
  const std::pair<const char*, const char*> cases[] = {
      // The minimiser's factory has its own message for a type line it does not know; the query names the kinds.
      {"minimiser.bfgs", "Object type minimiser.bfgs is invalid. The sub-types of minimiser are adolc"},
      {"Maturation.Fast",
       "Object type Maturation.Fast is invalid. The sub-types of maturation are (no type line), rate"},
      {"catchability.fixed",
       "Object type catchability.fixed is invalid. The sub-types of catchability are (no type "
       "line), free"},
      {"categories.sex", "Object type categories.sex is invalid. categories has no sub-types"},
      {"process..ageing", "Please use object_type.sub_type only when querying an object"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, FatalMessage([&] { Answer(c.first); })) << c.first;

  const std::string unknown = FatalMessage([] { Answer("ageing_error"); });
  EXPECT_EQ(0u, unknown.find("Object type ageing_error is invalid. The object types are additional_prior, age_size, "
                             "age_sizes, ageing, assert, catchability, "))
      << unknown;
  EXPECT_NE(std::string::npos, unknown.find(", time_step, time_steps; -q all prints the keywords of every one"))
      << unknown;
  EXPECT_EQ(0u, FatalMessage([] { Answer(".beta"); }).find("Object type .beta is invalid. The object types are "));
}

}  // namespace
}  // namespace korvel
