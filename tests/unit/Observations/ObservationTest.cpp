// What every observation shares: the likelihood a simulation run settles on, the checks of categories and of the
// selectivity count, the selectivity lookup, and the manager and the factory.
#include "Observations/Observation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Observations/Children/ProcessAbundance.h"
#include "Observations/Children/ProcessBiomass.h"
#include "Observations/Children/ProcessProportionsAtAge.h"
#include "Observations/Children/TimeStepAbundance.h"
#include "Observations/Children/TimeStepBiomass.h"
#include "Observations/Children/TimeStepProportionsAtAge.h"
#include "Observations/Factory.h"
#include "Observations/Manager.h"
#include "Observations/ObservationFixture.h"

namespace korvel {
namespace {

using Texts = std::vector<std::string>;

// Each test that loads more than once clears the model and both managers before the next load, so
// that the manager's front object, which TheObservation returns, is the observation just built.
class ObservationTest : public testing::ObservationFixture {
 protected:
  // A time-step abundance block with the given likelihood lines, categories and selectivities; one year and as many
  // observed values as collections.
  static Texts Abundance(const Texts& likelihood_lines, const std::string& categories, const std::string& selectivities,
                         const std::string& obs) {
    Texts block = {"@observation index", "type abundance", "time_step one"};
    block.insert(block.end(), likelihood_lines.begin(), likelihood_lines.end());
    // An empty argument leaves the keyword line out altogether rather than writing it with no
    // value, which is how the test without categories or selectivities is built.
    if (!categories.empty()) block.push_back("categories " + categories);
    if (!selectivities.empty()) block.push_back("selectivities " + selectivities);
    block.insert(block.end(), {"catchability q", "years 2000", "obs " + obs, "error_value 0.2"});
    return block;
  }
};

// In a simulation, likelihood none gives way to the simulation likelihood, while a configured
// likelihood such as normal is kept over it; a basic run keeps none as written.
TEST_F(ObservationTest, ASimulationDrawsWithTheConfiguredLikelihoodOrTheSimulationOneInPlaceOfNone) {
  struct Case {
    RunMode::Type run_mode;
    Texts likelihood_lines;
    std::string likelihood;
  };
  const Case cases[] = {
      {RunMode::kSimulation, {"likelihood none", "simulation_likelihood normal"}, "normal"},
      {RunMode::kSimulation, {"likelihood normal", "simulation_likelihood lognormal"}, "normal"},
      {RunMode::kBasic, {"likelihood none", "simulation_likelihood normal"}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.likelihood_lines.front() + " in run mode " + std::to_string(c.run_mode));
    // Clearing before each case keeps the previous case's objects out of this build.
    ObservationFixture::Clear();
    ClearObservations();
    // Set before the load, as the likelihood the test reads is settled while validating and
    // building.
    testing::ModelAccess::SetRunMode(c.run_mode);
    LoadAndBuild(Abundance(c.likelihood_lines, "male female", "flat flat", "1 1"));
    EXPECT_EQ(c.likelihood, TheObservation()->likelihood_type());
  }
}

TEST_F(ObservationTest, ASimulationWithLikelihoodNoneAndNoSimulationLikelihoodHasNoLikelihood) {
  // The simulation likelihood is refused where it is missing (at the block) or wrong, with those that draw.
  const std::string draws =
      ", and a simulation run draws the observed values from it where likelihood is none: "
      "give normal or lognormal";
  testing::ModelAccess::SetRunMode(RunMode::kSimulation);
  // Only "likelihood none" is given, so there is no simulation_likelihood line for Location to
  // find, and the message falls back to the header.
  std::string message = BuildError(Abundance({"likelihood none"}, "male female", "flat flat", "1 1"));
  // Not written, it is placed at the block's header.
  EXPECT_EQ("At line 25 of file t.txt: simulation_likelihood: no simulation_likelihood is given" + draws, message);

  ObservationFixture::Clear();
  ClearObservations();
  // The second build needs a simulation run as well.
  testing::ModelAccess::SetRunMode(RunMode::kSimulation);
  message =
      BuildError(Abundance({"likelihood none", "simulation_likelihood lognormall"}, "male female", "flat flat", "1 1"));
  // The misspelled "lognormall" is refused at its own line, found through Location.
  EXPECT_EQ(Location("simulation_likelihood") +
                ": simulation_likelihood lognormall is not supported by the Abundance observation" + draws,
            message);
}

// "male+female female" gives 2 collections covering 3 categories; only the counts 2 and 3 pass the
// base check, so 1 and 4 are refused there.
TEST_F(ObservationTest, SelectivitiesCountEitherTheCollectionsOrTheCategories) {
  // Collections male+female and female: 2 collections, 3 categories.
  const std::string refused =
      ": Number of selectivities provided (%) is not valid. You can specify either the number of category "
      "collections (2) or the number of total categories (3)";
  struct Case {
    std::string selectivities;
    std::string message;  // empty: passes the base check
  };
  const Case cases[] = {
      {"flat", "1"},
      {"flat flat flat flat", "4"},
      // Two pass the base check; abundance itself then wants one per category.
      {"flat flat", ""},
      {"flat flat flat", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectivities);
    ObservationFixture::Clear();
    ClearObservations();
    std::string message = BuildError(Abundance({"likelihood none"}, "male+female female", c.selectivities, "1 1"));
    if (!c.message.empty()) {
      std::string expected = refused;
      // The '%' placeholder takes the count given, e.g. "1" for the selectivities "flat".
      expected.replace(expected.find('%'), 1, c.message);
      EXPECT_EQ(Location("selectivities") + expected, message);
    } else if (c.selectivities == "flat flat") {
      EXPECT_EQ(Location("selectivities") +
                    ": number of selectivities provided (2) does not match the number of categories provided (3)",
                message);
    } else {
      EXPECT_EQ("no error", message);
    }
  }
}

// A bad label on its own is named alone; inside a collection, such as male+males, the collection
// is named too.
TEST_F(ObservationTest, AnUnknownCategoryIsNamedWithTheCollectionItCameIn) {
  EXPECT_EQ(Location("categories") + " names no category labelled males: the category labels are male, female",
            BuildError(Abundance({"likelihood none"}, "males female", "flat flat", "1 1")));
  ObservationFixture::Clear();
  ClearObservations();
  EXPECT_EQ(Location("categories") +
                " collection male+males names no category labelled males: the category labels are male, female",
            BuildError(Abundance({"likelihood none"}, "female male+males", "flat flat flat", "1 1")));
}

// Without categories the base checks pass with 0 collections; the abundance count check then
// expects 0 x 1 = 0 values against the 1 given.
TEST_F(ObservationTest, WithoutCategoriesOrSelectivitiesTheConcreteClassDecides) {
  EXPECT_EQ(Location("obs") +
                ": 1 value is given, but obs takes one per category collection and year: 0 collections x 1 year (the "
                "years of line 30) = 0 values",
            BuildError(Abundance({"likelihood none"}, "", "", "1")));
}

TEST_F(ObservationTest, AnUnknownSelectivityEndsTheBuild) {
  EXPECT_EQ(Location("selectivities") + " names no selectivity labelled nope: the selectivity labels are flat, half",
            BuildError(Abundance({"likelihood none"}, "male female", "flat nope", "1 1")));
}

TEST_F(ObservationTest, TheManagerFindsTheObservationOfTheExactLabel) {
  Texts blocks = Abundance({"likelihood none"}, "male female", "flat flat", "1 1");
  Texts second = Abundance({"likelihood none"}, "male female", "flat flat", "1 1");
  // The copy of the block differs in the label's case and the type, so the two blocks load as
  // separate observations.
  second[0] = "@observation Index";
  second[1] = "type biomass";
  blocks.insert(blocks.end(), second.begin(), second.end());
  LoadAndBuild(blocks);

  const std::vector<std::shared_ptr<Observation>>& held = observations::Manager::Instance().objects();
  ASSERT_EQ(2u, held.size());
  EXPECT_EQ(held[0], observations::Manager::Instance().GetObservation("index"));
  EXPECT_EQ(held[1], observations::Manager::Instance().GetObservation("Index"));
  // Lookup matches the label exactly: "INDEX" finds neither "index" nor "Index".
  EXPECT_EQ(nullptr, observations::Manager::Instance().GetObservation("INDEX"));
  EXPECT_EQ(nullptr, observations::Manager::Instance().GetObservation("other"));
}

// Tells an observation's dynamic type; each instantiation serves as the kind check in the factory
// cases.
template <typename Kind>
bool Is(const Observation* observation) {
  return dynamic_cast<const Kind*>(observation) != nullptr;
}

TEST_F(ObservationTest, TheFactoryMakesOneKindPerSubTypeAndNothingElse) {
  struct Case {
    std::string object_type;
    std::string sub_type;
    // Compared with nullptr below to choose between the made and the refused branch.
    bool (*is_kind)(const Observation*);  // null: no observation is made
  };
  // Six sub-types each make their own class; an unknown or empty sub-type, or an object type other
  // than "observation", makes nothing.
  const Case cases[] = {
      {"observation", "abundance", &Is<observations::TimeStepAbundance>},
      {"observation", "process_abundance", &Is<observations::ProcessAbundance>},
      {"observation", "biomass", &Is<observations::TimeStepBiomass>},
      {"observation", "process_biomass", &Is<observations::ProcessBiomass>},
      {"observation", "proportions_at_age", &Is<observations::TimeStepProportionsAtAge>},
      {"observation", "process_proportions_at_age", &Is<observations::ProcessProportionsAtAge>},
      {"observation", "proportions", nullptr},
      {"observation", "", nullptr},
      {"observations", "abundance", nullptr},
      {"catchability", "abundance", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object_type + " / " + c.sub_type);
    // Only the managers are cleared, since no model is loaded here.
    ClearObservations();
    // The cast yields null both when nothing is made and when the object made is not an
    // Observation.
    std::shared_ptr<Observation> made = std::dynamic_pointer_cast<Observation>(MakeBlock(c.object_type, c.sub_type));
    const std::vector<std::shared_ptr<Observation>>& held = observations::Manager::Instance().objects();
    if (c.is_kind == nullptr) {
      EXPECT_EQ(nullptr, made);
      // A refused block must also leave nothing in the manager.
      EXPECT_TRUE(held.empty());
    } else {
      ASSERT_NE(nullptr, made);
      EXPECT_TRUE(c.is_kind(made.get()));
      ASSERT_EQ(1u, held.size());
      // The factory hands the manager the very object it returns, not a second one.
      EXPECT_EQ(made, held.front());
    }
  }
}

}  // namespace
}  // namespace korvel
