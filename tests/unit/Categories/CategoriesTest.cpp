// The categories block: validation, age sizes, queries and the short-hand category syntax.
#include "Categories/Categories.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AgeSizes/AgeSize.h"
#include "AgeSizes/Factory.h"
#include "BaseClasses/Object.h"
#include "CategoriesFixture.h"
#include "ParameterList/Parameters/BindableVector.h"

namespace korvel {
namespace {

using testing::CategoriesFixture;
using Labels = std::vector<std::string>;

// Four categories under the format sex.stage, in definition order; every short-hand expansion
// below follows this order.
const Labels kSexStage = {"male.immature", "male.mature", "female.immature", "female.mature"};

// A "categories" keyword written at line 7, the place every short-hand error names.
class ShortHandSource {
 public:
  ShortHandSource() : parameter_("categories", &target_, "") {
    parameter_.set_file_name("korvel.txt");
    parameter_.set_line_number(7);
  }
  const parameterlist::Parameter& parameter() const { return parameter_; }

 private:
  std::vector<std::string> target_;
  parameters::BindableVector<std::string> parameter_;
};

// An object with a "categories" keyword, to show that populating its parameters expands it.
class CategoryUser : public base::Object {
 public:
  CategoryUser() {
    // The keyword is required and bound to labels_, so Populate writes the expanded labels there.
    parameters_.Bind<std::string>("categories", &labels_, "Categories", parameterlist::Presence::kRequired);
  }
  Labels labels_;
};

using CategoriesTest = CategoriesFixture;

TEST_F(CategoriesTest, MissingBlockStopsValidation) {
  // An empty block type counts as the @categories block being absent, and Validate stops with the
  // message below.
  Categories::Instance()->set_block_type("");
  EXPECT_EQ("The @categories block is missing from the configuration file. This block is required",
            FatalMessage([] { Categories::Instance()->Validate(); }));
}

TEST_F(CategoriesTest, EveryCategoryTakesTheModelYearsAndAgesWhateverYearsAndAgesSay) {
  // The model spans the years 1990 to 1992 and the ages 2 to 8. The years and ages keywords given
  // below (2000, 2001 and 5, 6) must not change what each category reports.
  LoadModel(1990, 1992, 2, 8);
  ParameterList& parameters = Categories::Instance()->parameters();
  parameters.Add("years", Labels{"2000", "2001"}, "korvel.txt", 13);
  parameters.Add("ages", Labels{"5", "6"}, "korvel.txt", 14);
  LoadCategories("sex", {"male", "female"});

  const std::shared_ptr<Categories>& categories = Categories::Instance();
  EXPECT_EQ((Labels{"male", "female"}), categories->category_names());
  for (const char* name : {"male", "female"}) {
    EXPECT_EQ(2u, categories->min_age(name));
    EXPECT_EQ(8u, categories->max_age(name));
    EXPECT_EQ((std::vector<unsigned>{1990, 1991, 1992}), categories->years(name));
  }
}

// A name given twice would stand twice in every list of all categories.
TEST_F(CategoriesTest, ANameGivenTwiceIsRefusedAtItsLine) {
  LoadModel(1990, 1992, 2, 8);
  EXPECT_EQ(
      "At line 11 of file korvel.txt: names: the category male is named twice, and the block would age, move or "
      "count its fish twice over. Please name each once",
      FatalMessage([] {
        LoadCategories("sex", {"male", "female", "male"});
      }));
}

// A repeat is a category twice in one collection, or one collection (a single category is one) named twice in any
// order of its categories; collections that merely share categories are no repeat.
TEST(CategoriesRepeatsTest, FirstRepeatedFindsACategoryOrCollectionNamedTwice) {
  // FirstRepeated goes through the labels in order and gives the first one that repeats.
  // "female+male" repeats "male+female" because order within a collection does not matter. In
  // "a+b", "c", "b", "b" the first lone "b" is no repeat, since "a+b" is a different collection
  // that only shares b. The second lone "b" is the repeat.
  struct Case {
    Labels labels;
    std::optional<std::string> repeated;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"male", "female"}, std::nullopt},
      {{"male+female", "female"}, std::nullopt},
      {{"male+female", "male+other", "female+other"}, std::nullopt},
      {{"male", "female", "male"}, std::string("male")},
      {{"female+male+female"}, std::string("female")},
      {{"male+female", "female+male"}, std::string("female+male")},
      {{"a+b", "c", "b", "b"}, std::string("b")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.repeated, Categories::FirstRepeated(c.labels)) << ::testing::PrintToString(c.labels);
  }
}

TEST_F(CategoriesTest, AgeSizeCountMustMatchTheNames) {
  // There is one age size for two names, and the message is matched exactly, including its double
  // space.
  EXPECT_EQ(
      "At line 12 of file korvel.txt: age_sizes number defined (1) must be the same as the number  of categories "
      "defined (2)",
      FatalMessage([] {
        LoadCategories("sex", {"male", "female"}, {"growth"});
      }));
}

TEST_F(CategoriesTest, BuildAssignsAgeSizesByPosition) {
  // Each age size is made through the factory and validated first, so Build can find it by label.
  auto make_age_size = [](const std::string& label) {
    std::shared_ptr<AgeSize> age_size = agesizes::Factory::Create("none");
    age_size->parameters().Add("label", label, "korvel.txt", 20);
    age_size->parameters().Add("type", "none", "korvel.txt", 21);
    age_size->Validate();
    return age_size;
  };
  std::shared_ptr<AgeSize> slow = make_age_size("slow");
  std::shared_ptr<AgeSize> fast = make_age_size("fast");
  // Each name takes the age size at the same position, and one age size may serve several
  // categories: male and juvenile share the same "fast" pointer.
  LoadCategories("sex", {"male", "female", "juvenile"}, {"fast", "slow", "fast"});
  Categories::Instance()->Build();

  EXPECT_EQ(fast, Categories::Instance()->age_size("male"));
  EXPECT_EQ(slow, Categories::Instance()->age_size("female"));
  EXPECT_EQ(fast, Categories::Instance()->age_size("juvenile"));
}

TEST_F(CategoriesTest, BuildStopsAtAnUndefinedAgeSize) {
  // No age size exists at all in this test, so "missing" cannot resolve and Build stops with an
  // error citing the age_sizes line.
  LoadCategories("sex", {"male"}, {"missing"});
  EXPECT_EQ(
      "At line 12 of file korvel.txt: age_sizes names no age size labelled missing: the model has no age size at all",
      FatalMessage([] { Categories::Instance()->Build(); }));
}

// After Build, every query of an unknown name shares one message. A known category left without an
// age size fails differently, with a null-pointer message.
TEST_F(CategoriesTest, QueriesOfAnUnknownCategoryOrAMissingAgeSizeAreCodingErrors) {
  LoadCategories("sex", {"male"});
  Categories::Instance()->Build();
  const std::string unknown = "Could not find category_name: female in the list of loaded categories";
  EXPECT_EQ(unknown, FatalMessage([] { Categories::Instance()->min_age("female"); }));
  EXPECT_EQ(unknown, FatalMessage([] { Categories::Instance()->max_age("female"); }));
  EXPECT_EQ(unknown, FatalMessage([] { Categories::Instance()->years("female"); }));
  EXPECT_EQ(unknown, FatalMessage([] { Categories::Instance()->age_size("female"); }));
  EXPECT_EQ("The age size pointer was null for category male",
            FatalMessage([] { Categories::Instance()->age_size("male"); }));
}

TEST_F(CategoriesTest, LabelsAndCollections) {
  LoadCategories("sex.stage", kSexStage);
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  // IsValid is case-sensitive and accepts only a single defined category, never a "+" collection.
  EXPECT_TRUE(categories->IsValid("male.mature"));
  EXPECT_FALSE(categories->IsValid("Male.mature"));
  EXPECT_FALSE(categories->IsValid("male.mature+female.mature"));
  const std::vector<std::string> labels = {"male.mature", "Male.mature", "male.mature+female.mature"};
  // FirstInvalid gives the address of the first invalid element inside the vector passed, or null
  // when all are valid.
  EXPECT_EQ(&labels[1], categories->FirstInvalid(labels));
  EXPECT_EQ(nullptr, categories->FirstInvalid({"female.mature", "male.mature"}));
  EXPECT_TRUE(categories->IsCombined("male.mature+female.mature"));
  EXPECT_FALSE(categories->IsCombined("male.mature"));
  EXPECT_EQ(1u, categories->GetCollectionSize("male.mature"));
  EXPECT_EQ(2u, categories->GetCollectionSize("male.mature+female.mature"));
  // GetCollectionSize counts the pieces between '+' signs, empty ones included, without checking
  // the names: "a++b" gives 3.
  EXPECT_EQ(3u, categories->GetCollectionSize("a++b"));
}

// In these cases "*" gives every category and "*+" joins them all into one collection.
// "piece=value,value" picks the categories whose piece matches, and a leading or trailing "+"
// joins the picks. "format=" takes one pattern per piece, with "*" and comma lists. Whatever order
// the values are written in, the results follow definition order: "sex=female,male" gives
// kSexStage.
TEST_F(CategoriesTest, ShortHandFormsExpandInDefinitionOrder) {
  LoadCategories("sex.stage", kSexStage);
  struct Case {
    std::string value;
    Labels expected;
  };
  const std::vector<Case> cases = {
      {"*", kSexStage},
      {"*+", {"male.immature+male.mature+female.immature+female.mature"}},
      {"male.mature", {"male.mature"}},
      {"male.mature+female.mature", {"male.mature+female.mature"}},
      {"stage=mature", {"male.mature", "female.mature"}},
      {"stage= mature", {"male.mature", "female.mature"}},
      {"sex=female,male", kSexStage},
      {"sex=female", {"female.immature", "female.mature"}},
      {"stage=mature+", {"male.mature+female.mature"}},
      {"stage=+mature", {"male.mature+female.mature"}},
      {"format=*.mature", {"male.mature", "female.mature"}},
      {"FORMAT=*.mature", {"male.mature", "female.mature"}},
      {"format=*.*", kSexStage},
      {"format=female,male.immature", {"male.immature", "female.immature"}},
      {"format=female.mature,immature", {"female.immature", "female.mature"}},
      {"format=male.*+", {"male.immature+male.mature"}},
  };
  // The source only supplies the parameter whose file and line errors would cite; valid forms
  // never use it.
  ShortHandSource source;
  for (const Case& test_case : cases) {
    EXPECT_EQ(test_case.expected, Categories::Instance()->ExpandCategoryLabels({test_case.value}, source.parameter()))
        << test_case.value;
  }
  // Each value expands in turn and the labels follow one another.
  EXPECT_EQ(
      (Labels{"female.mature", "male.immature", "male.mature", "male.mature+female.mature"}),
      Categories::Instance()->ExpandCategoryLabels({"female.mature", "sex=male", "stage=mature+"}, source.parameter()));
}

TEST_F(CategoriesTest, ShortHandErrorsNameTheParameter) {
  LoadCategories("sex.stage", kSexStage);
  struct Case {
    std::string value;
    std::string message;
  };
  // Each message is matched exactly, spacing included. "Stage" fails because the piece name is
  // case-sensitive, while the "format" keyword is accepted in any case.
  const std::vector<Case> cases = {
      {"sex=male=female",
       " short-hand category string (sex=male=female) is not in the proper format (e.g <format_chunk>=<lookup_chunk>)"},
      {"format=mature",
       " short-hand category string ( format=mature) does not have the correct number of sections. Expected 2 but "
       "got 1. Pieces are chunks of the string separated with a '.' character"},
      {"format=male.mature.old",
       " short-hand category string ( format=male.mature.old) does not have the correct number of sections. "
       "Expected 2 but got 3. Pieces are chunks of the string separated with a '.' character"},
      {"stage=male.mature+",
       " short-hand category string (stage=male.mature+) is not in the correct format. The lookup component "
       "(male.mature) cannot contain any '.' characters"},
      {"Stage=mature",
       " short-hand category syntax (Stage=mature) is using an invalid format chunk (Stage) for it's lookup. Valid "
       "format chunks must be taken from the format (sex.stage)"},
      {"sex=juvenile",
       " short-hand format string (sex=juvenile) did not match any of the categories. Please check your string to "
       "ensure it's accurate"},
      // In the short form "*" is an ordinary value.
      {"stage=*",
       " short-hand format string (stage=*) did not match any of the categories. Please check your string to ensure "
       "it's accurate"},
  };
  ShortHandSource source;
  for (const Case& test_case : cases) {
    EXPECT_EQ("At line 7 of file korvel.txt" + test_case.message,
              FatalMessage([&] { Categories::Instance()->GetCategoryLabels(test_case.value, source.parameter()); }))
        << test_case.value;
  }
}

TEST_F(CategoriesTest, ShortHandStopsAtANameWithoutThePiece) {
  // The category "female" has no second piece, so a stage lookup cannot read it and stops. A sex
  // lookup still works, because the first piece exists and simply does not match.
  LoadCategories("sex.stage", {"male.mature", "female"});
  ShortHandSource source;
  const std::string malformed =
      "At line 7 of file korvel.txt short-hand category syntax (stage=mature) could not be compared to category "
      "(female) because category was malformed";
  EXPECT_EQ(malformed,
            FatalMessage([&] { Categories::Instance()->GetCategoryLabels("stage=mature", source.parameter()); }));
  // GetCategoryLabels returns one string, here the single category matched.
  EXPECT_EQ("male.mature", Categories::Instance()->GetCategoryLabels("sex=male", source.parameter()));
}

TEST_F(CategoriesTest, PopulateExpandsTheCategoriesKeyword) {
  LoadCategories("sex.stage", kSexStage);
  CategoryUser user;
  // Populate expands each short-hand value in turn, so "stage=mature" becomes two labels that come
  // before the plain label given after it.
  user.parameters().Add("categories", Labels{"stage=mature", "female.immature"}, "korvel.txt", 30);
  user.parameters().Populate();
  EXPECT_EQ((Labels{"male.mature", "female.mature", "female.immature"}), user.labels_);
}

}  // namespace
}  // namespace korvel
